// The menu's back-story reader played headless: the carousel's wrap and centring on three screen shapes,
// the pointer's release rules, taps, the reading page with its scrolling, and closing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/text/text_tables.h"
#include "game/frontend/menu_button.h"
#include "game/frontend/story_select.h"
#include "game/frontend/ui_world.h"

using engine::InputInjector;
using engine::KeyCode;

namespace {

// Opens the menu's story panel and drives it with injected keys and pointer moves, reading the
// panel's own fields after each step. Reader carries the harness and the panel through one test:
// it prepares the records and the screen shape before loading, and puts the shared input and
// records back at the end. Twenty stories pass over five frames, so the tests check frame
// positions and story numbers together. Most moves are followed by settled(), because a key
// pressed while the strip is still far from the centre is ignored.
struct Reader {
    engine::test::Harness h;
    StorySelect* panel = nullptr;

    explicit Reader(int width = 1280, int height = 720) {
        DataManager::ClearData_PlayData();
        DataManager::settingData.language = static_cast<int>(Language::English);
        DataManager::playData.HighestLevel = DataManager::playData.CurrentLevel = 20;
        DataManager::SaveData();
        // Set before the scene loads, so the panel starts up at this shape.
        engine::Screen::setResolution(width, height, false);
        h.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);  // no pictures are looked at
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(h.loadScene("Menu"));
        // The menu may not exist yet on the first polls, hence the null test; the story panel is
        // opened after the menu has stopped turning.
        EXPECT_TRUE(h.runUntil([] { return MenuButton::script() && !MenuButton::script()->turning; }, 5));
        panel = h.findAny("Story Panel")->getComponent<StorySelect>();
        MenuButton::script()->ButtonEvent_ShowStory();
        h.frames(2);
    }
    // The body runs before the harness member is destroyed, so the keys are released while the
    // engine still exists.
    ~Reader() {
        InputInjector::releaseAll();
        DataManager::ClearData_PlayData();
        DataManager::ClearData_SettingData();
    }
    void tap(KeyCode key) {
        InputInjector::tapKey(key);
        h.frames(2);
    }
    // The centre is world x 0. currentFrame is read anew on each poll, and the wait gives up after
    // 3 seconds.
    bool settled() {
        return h.runUntil([&] { return std::abs(panel->currentFrame->worldX()) < 1e-3f; }, 3);
    }
    // The frames from left to right: evenly spaced as they started, each story after the one on its left.
    bool inOrder() {
        // Sorts a separate list of pointers: the panel's own list has to keep its order, since the
        // tests look frames up in it by index.
        std::vector<StoryFrame*> byX;
        for (auto& f : panel->frames) byX.push_back(f.get());
        std::sort(byX.begin(), byX.end(), [](auto* a, auto* b) { return a->worldX() < b->worldX(); });
        const float spacing = panel->framesPositionCache[1] - panel->framesPositionCache[0];
        for (size_t i = 1; i < byX.size(); ++i) {
            // The remainder joins the ends of the strip: after number 19 comes (19 + 1) % 20 = 0.
            if (byX[i]->number != (byX[i - 1]->number + 1) % StorySelect::kStories) return false;
            if (std::abs(byX[i]->worldX() - byX[i - 1]->worldX() - spacing) > 1e-2f) return false;
        }
        return true;
    }
    engine::Vec2 screenOf(StoryFrame& frame) {
        return engine::RectTransform::of(frame.gameObject()).screenPosition();
    }
    // 1 while the reading page is open and 0 while it is closed; the tests use it as the page's
    // open state.
    float readAlpha() { return panel->storyRead->alpha; }
};

}  // namespace

TEST(StoryReader, TheCarouselWrapsAndCentresOnEveryScreenShape) {
    struct Case {
        int width, height;
        float boundary;
    };
    // The height stays at 720 while the ratio goes from 16:9 to 21:9, and the expected boundary
    // moves outwards with it. The length of the strip is the same for all three.
    const Case cases[] = {{1280, 720, 23.33f}, {1560, 720, 23.57f}, {1680, 720, 23.68f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Reader r(c.width, c.height);
        StorySelect& p = *r.panel;
        // One spacing is 43.61 / 5, about 8.72 units, so the outermost frames start about 17.44
        // from the centre.
        EXPECT_NEAR(p.distance_, 43.61f, 0.01f) << "one turn of the strip: five frame spacings";
        EXPECT_NEAR(p.frames[0]->boundary, c.boundary, 0.01f);
        EXPECT_EQ(p.currentFrameCount, 0);
        EXPECT_EQ(p.currentFrame.get(), p.frames[2].get());
        // Left of story 1 is story 20; right of story 20 is story 1 again. Each move settles in the centre,
        // and the frames that wrap round keep their order.
        const struct {
            KeyCode key;
            // Counted from 0, so story 20 is number 19. The moves cross the seam both ways: 0 to
            // 19 going left, then 19 to 0 going right.
            int story;
        } moves[] = {{KeyCode::LeftArrow, 19}, {KeyCode::LeftArrow, 18}, {KeyCode::RightArrow, 19},
                     {KeyCode::RightArrow, 0}, {KeyCode::RightArrow, 1}, {KeyCode::RightArrow, 2}};
        for (const auto& m : moves) {
            r.tap(m.key);
            ASSERT_TRUE(r.settled()) << m.story;
            EXPECT_EQ(p.currentFrameCount, m.story);
            EXPECT_TRUE(r.inOrder()) << "the frames stay evenly spaced and in order on the way to "
                                     << m.story;
            EXPECT_NEAR(p.slider->value(), static_cast<float>(m.story), 1e-4);
        }
        EXPECT_NEAR(p.currentFrame->transform().localScale().x, 0.9f, 1e-3) << "full size in the centre";
    }
}

TEST(StoryReader, AKeyMoveWaitsUntilThePreviousOneIsNearTheCentre) {
    Reader r;
    InputInjector::tapKey(KeyCode::RightArrow);
    r.h.frames(2);
    EXPECT_TRUE(r.panel->keybordChanging);
    InputInjector::tapKey(KeyCode::RightArrow);
    r.h.frames(2);
    EXPECT_EQ(r.panel->currentFrameCount, 1) << "the second press came while the strip was still far off";
    ASSERT_TRUE(r.settled());
    r.tap(KeyCode::RightArrow);
    // The early press was dropped, not queued: had it been remembered, this one would have led to
    // 3.
    EXPECT_EQ(r.panel->currentFrameCount, 2);
}

TEST(StoryReader, ReleasesPickTheFrameNearTheCentreOrStepAgainstTheDrag) {
    Reader r;
    StorySelect& p = *r.panel;
    StoryFrame& centre = *p.frames[2];
    // A drag to the left that ends far from any frame steps to the right-hand story.
    engine::Vec2 start = r.screenOf(centre);
    InputInjector::mouseMove(start);
    // The pointer gets a frame at the starting point before the button goes down, so the jump
    // there is not part of the drag.
    r.h.frame();
    InputInjector::mouseDown(0);
    r.h.frame();
    InputInjector::mouseMove({start.x - 330, start.y});  // 6.6 units: no frame within 5.2 of the centre
    // The movement is handled while the button is still down; the release comes after it and
    // decides the frame.
    r.h.frames(2);
    InputInjector::mouseUp(0);
    r.h.frame();
    EXPECT_EQ(p.currentFrameCount, 1);
    ASSERT_TRUE(r.settled());
    // A short drag to the right keeps the frame that stays near the centre.
    start = r.screenOf(*p.currentFrame);
    InputInjector::mouseMove(start);
    r.h.frame();
    InputInjector::mouseDown(0);
    r.h.frame();
    // 3 units are less than half of the 8.72 spacing (4.36), so the dragged frame is still the
    // nearest to the centre.
    InputInjector::mouseMove({start.x + 150, start.y});  // 3 units
    r.h.frames(2);
    InputInjector::mouseUp(0);
    r.h.frame();
    EXPECT_EQ(p.currentFrameCount, 1);
    ASSERT_TRUE(r.settled());
    EXPECT_TRUE(r.inOrder());
}

TEST(StoryReader, ATapMakesAFrameCurrentAndASecondTapReadsIt) {
    Reader r;
    StorySelect& p = *r.panel;
    // The frames start with the numbers 18, 19, 0, 1 and 2, so index 3 is the right-hand neighbour
    // and shows story number 1.
    StoryFrame& right = *p.frames[3];
    const engine::Vec2 at = r.screenOf(right);
    // Kept at 1270 or less, so the pointer stays on the 1280 wide screen.
    InputInjector::mouseMove({std::min(at.x, 1270.0f), at.y});
    r.h.frame();
    r.h.click();
    EXPECT_EQ(p.currentFrame.get(), &right);
    EXPECT_EQ(p.currentFrameCount, 1);
    EXPECT_EQ(r.readAlpha(), 0) << "the first tap only chooses";
    ASSERT_TRUE(r.settled());
    // The frame has moved to the centre since the first tap, so the pointer has to be placed on it
    // again.
    InputInjector::mouseMove(r.screenOf(right));
    r.h.frame();
    r.h.click();
    EXPECT_EQ(r.readAlpha(), 1);
    EXPECT_EQ(p.contentText->text(), textTable<BehindTheStory>()->GetDataContent(p.storyNames[1]));
}

TEST(StoryReader, EscapeClosesThePageFirstThenThePanelWhichStartsOverNextTime) {
    Reader r;
    StorySelect& p = *r.panel;
    r.tap(KeyCode::RightArrow);
    ASSERT_TRUE(r.settled());
    r.tap(KeyCode::Space);
    EXPECT_EQ(r.readAlpha(), 1);
    r.tap(KeyCode::Escape);
    EXPECT_EQ(r.readAlpha(), 0);
    // The flag stands for the open story panel here, whatever its name says: it survives the first
    // Escape and is cleared by the second.
    EXPECT_TRUE(MenuButton::script()->isDisplayingCredits) << "only the page closed";
    r.tap(KeyCode::Escape);
    EXPECT_FALSE(MenuButton::script()->isDisplayingCredits);
    EXPECT_EQ(p.canvasGroup->alpha, 0);
    EXPECT_EQ(p.currentFrameCount, 0);
    EXPECT_EQ(p.currentFrame.get(), p.frames[2].get());
    for (size_t i = 0; i < p.frames.size(); ++i) {
        EXPECT_NEAR(p.frames[i]->worldX(), p.framesPositionCache[i], 1e-3);
        // For i from 0 to 4 this gives 18, 19, 0, 1, 2: the first story is back in the middle.
        // Place, number and sibling order are checked one by one, as the move to the right may
        // have changed all three.
        EXPECT_EQ(p.frames[i]->number, (18 + static_cast<int>(i)) % 20);
        EXPECT_EQ(p.frames[i]->transform().siblingIndex(), static_cast<int>(i));
    }
}

TEST(StoryReader, TheReadingPageScrollsOverTheWholeTextAndStartsAtTheTop) {
    Reader r;
    r.tap(KeyCode::Space);
    r.h.frames(3);
    MenuRoller& roller = *r.panel->menuRoller;
    const float top = WorldPosition(engine::RectTransform::of(roller.gameObject())).y;
    // Slider value 0 puts the text at Min. Scrolling down takes it towards Max, which may equal
    // Min when there is nothing to scroll.
    EXPECT_NEAR(top, roller.Min, 1e-3);
    EXPECT_GE(roller.Max, roller.Min);
    InputInjector::keyDown(KeyCode::DownArrow);
    r.h.frames(30);
    InputInjector::keyUp(KeyCode::DownArrow);
    r.h.frame();
    // 30 frames for 0.3 is 0.01 a frame, so the tolerance of 0.02 allows two frames either way.
    EXPECT_NEAR(roller.slider->value(), 0.3f, 0.02f);
    const float y = WorldPosition(engine::RectTransform::of(roller.gameObject())).y;
    // The position is linear in the slider: at 0.3 the text is three tenths of the way from Min to
    // Max.
    EXPECT_NEAR(y, roller.Min + roller.slider->value() * (roller.Max - roller.Min), 1e-3);
    // Escape closes just the page, so Space can open it again from the panel.
    r.tap(KeyCode::Escape);
    r.tap(KeyCode::Space);
    EXPECT_EQ(roller.slider->value(), 0) << "the next story starts at the top";
}
