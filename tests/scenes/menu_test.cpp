// The menu scene played headless: its two openings, its labels in the languages, the keys through its groups,
// the pointer's hover, the level gates, chapter select, continue and the language reload.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/system/system.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/frontend/menu_button.h"

using engine::InputInjector;
using engine::KeyCode;

namespace {

struct MenuScene : ::testing::Test {
    engine::test::Harness h;

    MenuScene() {
        h.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);  // no pictures are looked at
        // Play and setting data are static and saved, so both are cleared before and after each
        // test to keep levels and language from leaking between tests.
        DataManager::ClearData_PlayData();
        DataManager::ClearData_SettingData();
    }
    ~MenuScene() override {
        InputInjector::releaseAll();
        DataManager::ClearData_PlayData();
        DataManager::ClearData_SettingData();
    }

    // Loads the menu as a story scene's way back would (the short opening) and waits until it takes keys.
    void open(int language = 2, int highest = 0) {
        // The values are saved before the scene loads, so memory and the stored data agree
        // whichever the menu reads. Flags a test sets in playData before calling open() are saved
        // along with them.
        DataManager::playData.HighestLevel = highest;
        DataManager::playData.CurrentLevel = highest;
        DataManager::settingData.language = language;
        DataManager::SaveData();
        ASSERT_TRUE(h.loadScene("Menu"));
        // The script is checked for null first, since it may not exist in the first frames. A
        // failed ASSERT here returns from open() only, and the test itself runs on.
        ASSERT_TRUE(h.runUntil([&] { return menu() && !menu()->turning; }, 5));
    }
    // Looked up on each call instead of being kept, so it follows the menu through scene loads.
    MenuButton* menu() { return MenuButton::script(); }
    engine::CanvasGroup* group(const char* name) {
        return h.findAny(name)->getComponent<engine::CanvasGroup>();
    }
    // An empty string stands for no button under the cursor, so a comparison fails with a readable
    // message instead of a crash.
    std::string current() { return menu()->currentButton ? menu()->currentButton->name() : ""; }
    std::string label(const char* button) {
        return h.findAny(button)
            ->transform()
            .find("Label")
            ->gameObject()
            .getComponent<engine::Text>()
            ->text();
    }
    void tap(KeyCode key) {
        // Two frames give the menu time to read the key and move the cursor. A key that switches
        // groups needs settle() as well before the next tap.
        InputInjector::tapKey(key);
        h.frames(2);
    }
    void settle() {
        // While the groups are turning the menu takes no keys, so a tap sent too early would be
        // lost and the later steps would start from the wrong button.
        ASSERT_TRUE(h.runUntil([&] { return !menu()->turning; }, 2));
    }
    bool reached(int index) {
        // There may be no active scene in the middle of a load, hence the null check. On a timeout
        // this returns false and leaves the failure to the caller's ASSERT.
        return h.runUntil([&] { return h.activeScene() && h.activeScene()->buildIndex() == index; }, 3);
    }
};

}  // namespace

TEST(MenuOpening, FromTheBootTheViewZoomsOutStartsTheMusicAndOpensTheRoot) {
    DataManager::ClearData_PlayData();
    engine::test::Harness boot;
    boot.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);
    // Starting at build index 0 passes through the logo and the disclaimer, which is what selects
    // the long opening; MenuScene loads the menu directly and gets the short one.
    boot.engine().scenes().loadScene(0);
    ASSERT_TRUE(
        boot.runUntil([&] { return boot.activeScene() && boot.activeScene()->name() == "Menu"; }, 12));
    const double arrived = boot.time().time;
    auto* music = boot.find("Menu Music")->getComponent<engine::AudioSource>();
    // The zoom starts the music, so it must still be silent on arrival. After a direct load it is
    // already playing once the menu opens.
    EXPECT_FALSE(music->isPlaying());
    ASSERT_TRUE(boot.runUntil([&] { return !MenuButton::script()->turning; }, 8));
    EXPECT_NEAR(boot.time().time - arrived, 2 + 3.2 + 0.2, 0.15)
        << "fade-in, the zoom's event, the group's fade";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(boot.findAny("0 Main")->getComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(boot.log().count(engine::LogLevel::Error), 0);
}

TEST_F(MenuScene, AfterAReloadTheMenuOpensAsSoonAsTheFadeEnds) {
    open();
    // The clock starts with the harness, so this is the whole opening: the 2 s fade-in plus 0.2 s
    // for the group's fade, without the 3.2 s of the zoom.
    EXPECT_NEAR(h.time().time, 2.2, 0.1);
    EXPECT_TRUE(h.find("Menu Music")->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(current(), "New Game") << "a fresh save offers no continue";
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

TEST(MenuLabels, SpeakTheChosenLanguage) {
    struct Case {
        int language;
        const char* newGame;
        const char* back;
    };
    const Case cases[] = {{0, "新遊戲", "返回"},
                          {1, "新游戏", "返回"},
                          {2, "New Game", "Back"},
                          {3, "はじめから", "戻る"},
                          {4, "새로 시작", "뒤로"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets an engine of its own, so its labels cannot be left over from the case
        // before.
        engine::test::Harness run;
        run.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);
        DataManager::settingData.language = c.language;
        DataManager::SaveData();
        ASSERT_TRUE(run.loadScene("Menu"));
        run.frames(2);
        auto text = [&](const char* button) {
            return run.findAny(button)
                ->transform()
                .find("Label")
                ->gameObject()
                .getComponent<engine::Text>()
                ->text();
        };
        EXPECT_EQ(text("New Game"), c.newGame);
        EXPECT_EQ(text("Back"), c.back);
        EXPECT_EQ(MenuButton::script()->languageText[c.language]->color, MenuButton::kHighlighted);
        // The neighbouring entry must be dimmed, which shows that the highlight is not on
        // everywhere. The remainder keeps the index within the six entries: language 4 checks
        // entry 5, and a language 5 would wrap to 0.
        EXPECT_EQ(MenuButton::script()->languageText[(c.language + 1) % 6]->color, MenuButton::kDimmed);
    }
    DataManager::ClearData_SettingData();
}

TEST_F(MenuScene, KeysWalkIntoTheOptionsAndBackWithTheCursorRemembered) {
    // A highest level of 20 makes Continue available, and the cursor then starts there instead of
    // on New Game.
    open(2, 20);
    EXPECT_EQ(current(), "Continue");
    for (int i = 0; i < 4; ++i) tap(KeyCode::DownArrow);
    EXPECT_EQ(current(), "Options");
    tap(KeyCode::Return);
    settle();
    EXPECT_FLOAT_EQ(group("1 Options")->alpha, 1);
    EXPECT_EQ(current(), "Language");
    // The test mixes the keys on purpose: Return and Space both enter a group, Backspace and X
    // both leave one.
    tap(KeyCode::Space);
    settle();
    // The cursor starts on this entry although the chosen language is English.
    EXPECT_EQ(current(), "TranditionalChinese");
    tap(KeyCode::Backspace);
    settle();
    tap(KeyCode::X);
    settle();
    EXPECT_FLOAT_EQ(group("0 Main")->alpha, 1);
    // The root reopens on the button that led into the options, not on Continue where it first
    // started.
    EXPECT_EQ(current(), "Options");
    // Two steps back from two levels deep end at the root and must not go on to ask for quitting.
    EXPECT_FALSE(engine::system::quitRequested());
}

TEST_F(MenuScene, ThePointerMovesTheCursorOntoTheButtonUnderIt) {
    open(2, 20);
    engine::GameObject* credits = h.findAny("Credits");
    const engine::Rect area = engine::RectTransform::of(*credits).screenRect();
    const engine::Vec2 at{area.x + area.width / 2, area.y + area.height / 2};
    InputInjector::mouseMove(at);
    // Moving the pointer is enough to select; nothing is clicked.
    h.frames(2);
    EXPECT_EQ(current(), "Credits");
    EXPECT_EQ(menu()->currentButtonInt, 5);
    // The cursor is compared with the button's own position, not with the pointer, since it has to
    // settle on the button.
    const auto cursor = engine::RectTransform::of(*h.findAny("Cursor")).screenPosition();
    const auto pivot = engine::RectTransform::of(*credits).screenPosition();
    EXPECT_NEAR(cursor.x, pivot.x, 0.5);
    EXPECT_NEAR(cursor.y, pivot.y, 0.5);
}

TEST(MenuLevelGates, ChapterEntriesWaitUntilTheirSceneHasBeenReached) {
    struct Case {
        int highest;
        std::vector<const char*> shown, hidden;
    };
    // The limit itself counts as reached: with 9, Scene 9 shows and Scene 10 does not. Chapter 2
    // is hidden at 9 and shown at 19, Chapter 3 hidden at 19 and shown at 37.
    const Case cases[] = {
        {9,
         {"Chapter 1", "Scene 3", "Scene 6", "Scene 9"},
         {"Chapter 2", "Chapter 3", "Scene 10", "Scene 16"}},
        {19, {"Chapter 2", "Scene 18", "Scene 19"}, {"Chapter 3", "Scene 21", "Scene 25"}},
        {37, {"Chapter 3", "Scene 37"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        engine::test::Harness run;
        run.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);
        DataManager::playData.HighestLevel = DataManager::playData.CurrentLevel = c.highest;
        DataManager::SaveData();
        ASSERT_TRUE(run.loadScene("Menu"));
        run.frames(2);
        for (const char* n : c.shown) EXPECT_TRUE(run.findAny(n)->activeSelf()) << n;
        // The lookup has to find inactive objects too, because a hidden entry is still in the
        // scene with its own active flag off.
        for (const char* n : c.hidden) EXPECT_FALSE(run.findAny(n)->activeSelf()) << n;
    }
    DataManager::ClearData_PlayData();
}

TEST_F(MenuScene, ChapterTwoClearsTheLaterFlagsAndStartsInTheToilets) {
    // Flags from different chapters are set before open() saves them, so the test can tell those
    // that starting chapter 2 clears from those it keeps.
    DataManager::playData.SavePoint = 3;
    DataManager::playData.SpiderSetPoint = true;
    DataManager::playData.TeachEnemyAI_TeachClear = 1;
    DataManager::playData.CPlot_Hall_HallSkip = true;
    open(2, 24);
    tap(KeyCode::DownArrow);
    tap(KeyCode::DownArrow);
    EXPECT_EQ(current(), "Chapters");
    tap(KeyCode::Return);
    settle();
    // One step down from Chapter 1 lands on Chapter 2, which is there because 24 is past its first
    // scene, 16.
    tap(KeyCode::DownArrow);
    tap(KeyCode::Return);
    settle();
    EXPECT_EQ(current(), "Scene 16");
    tap(KeyCode::Return);
    ASSERT_TRUE(reached(16));
    EXPECT_EQ(h.activeScene()->name(), "2-1(Toilet)");
    const PlayData& p = DataManager::playData;
    EXPECT_EQ(p.SavePoint, 0);
    EXPECT_TRUE(p.SpiderSetPoint) << "chapter 1's flag stays";
    EXPECT_EQ(p.TeachEnemyAI_TeachClear, 0);
    EXPECT_FALSE(p.CPlot_Hall_HallSkip);
    // Going back to an earlier chapter moves the current level down from 24 to 16.
    EXPECT_EQ(p.CurrentLevel, 16);
}

// The menu carries a journal of its own, marked as the menu's: there Escape does not open a closed book (a
// story scene's journal opens on it), so the menu keeps the key for itself.
TEST_F(MenuScene, CarriesAJournalMarkedAsTheMenus) {
    open();
    engine::Handle<NoteButton> journal = NoteButton::current();
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->inMenu);
    // Addresses are compared, so the current journal must be the very object in this scene and not
    // another of the same name.
    EXPECT_EQ(&journal->gameObject(), h.findAny("Journal"));
    tap(KeyCode::Escape);
    // Half a second gives the book time to open if Escape did reach it.
    h.runFor(0.5);
    EXPECT_FALSE(journal->isOpen);
}
