// Where a story scene's question and journal icon sit on the desktop's screen shapes: the two options in the
// dialogue box, apart from each other, and both options and the icon clear of the middle of the screen,
// where the follow camera keeps the player; the icon, which stays shown during dialogues, clear of the box.
#include <gtest/gtest.h>

#include <string>

#include "engine/dialogue/flowchart.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

namespace {

// Loads two story scenes and checks where the question and the journal icon land, by comparing
// screen rectangles after a frame has run. The first two helpers do the geometry and the third
// puts a rectangle into failure messages. The icon and its key hint are measured once for a screen
// shape; the options, the keys' marker and the labels are measured again for each language. Inside
// that loop a question is set up, shown, measured and hidden before the next one.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Shared edges count as inside, so an option flush with the box passes. overlap() is strict in the
// same spirit: rectangles that merely touch do not overlap.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

}  // namespace

TEST(QuestionLayout, TheOptionsSitInTheBoxAndTheJournalIconInACornerClearOfThePlayer) {
    struct Shape {
        int width, height;
    };
    // The ratios run from 4:3 (1024 x 768) through 16:10 and 16:9 to about 2.37 (2560 x 1080), so
    // both a narrow and a very wide screen are tried.
    const Shape shapes[] = {{1280, 720}, {1920, 1080}, {1440, 900}, {1024, 768}, {2560, 1080}};
    for (const char* scene : {"1-1(Tree)", "1-Corridor"}) {
        SCOPED_TRACE(scene);
        FreshRecords records;
        // Set before the scene loads, so whatever reads it during loading already sees the
        // desktop.
        DataManager::playData.IsPc = true;
        engine::test::Harness h;
        ASSERT_TRUE(h.loadScene(scene));
        h.frame();
        GameMain* hub = GameMain::instance();
        ASSERT_TRUE(hub);
        engine::MenuDialog* menu = hub->flowchartTest->activeMenuDialog();
        NoteButton* journal = NoteButton::current();
        // Fatal, because the checks below index buttons[0] and buttons[1] and follow these
        // pointers without testing them again.
        ASSERT_TRUE(menu && menu->buttons.size() == 2 && menu->marker && journal && journal->smallNote &&
                    journal->ESC);
        menu->keyboard = true;  // the desktop's questions show the keys' marker on the selected option
        // The icon at the largest its animations make it (the first-time pop).
        journal->smallNote->transform().setLocalScale({1.25f, 1.25f, 1});
        // Takes the rectangle as it is at the moment of the call, so a frame has to run after a
        // resize or a new question before measuring.
        auto rectOf = [](engine::GameObject& o) { return engine::RectTransform::of(o).screenRect(); };

        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
            engine::Screen::setResolution(shape.width, shape.height, false);
            h.frame();
            const engine::Rect box = rectOf(*hub->SayDialogObj);
            const engine::Rect icon = rectOf(journal->smallNote->gameObject());
            // A band over the full width from a quarter to three quarters of the height: 180 to
            // 540 on a 720 high screen. Being symmetric, it is the same whether y counts up or
            // down.
            const engine::Rect middle{0, shape.height / 4.0f, static_cast<float>(shape.width),
                                      shape.height / 2.0f};
            const engine::Rect screen{0, 0, static_cast<float>(shape.width),
                                      static_cast<float>(shape.height)};
            // The icon and its key hint below it (shown on the desktop).
            for (const engine::Rect& r : {icon, rectOf(journal->ESC->gameObject())}) {
                EXPECT_FALSE(overlap(r, box)) << describe(r) << ", box " << describe(box);
                EXPECT_FALSE(overlap(r, middle)) << describe(r);
                EXPECT_TRUE(inside(r, screen)) << describe(r);
            }

            for (int language = 0; language < 6; ++language) {
                SCOPED_TRACE(enumNames(Language{})[language]);
                DataManager::settingData.language = language;
                // Runs after the language is set and before SelectY and SelectN are read, so the
                // labels handed to the menu are those of this pass.
                hub->SelectTanslate();
                menu->show({hub->flowchartTest->getStringVariable("SelectY"),
                            hub->flowchartTest->getStringVariable("SelectN")});
                h.frame();
                const engine::Rect yes = rectOf(menu->buttons[0]->gameObject());
                const engine::Rect no = rectOf(menu->buttons[1]->gameObject());
                EXPECT_FALSE(overlap(yes, no)) << describe(yes) << " and " << describe(no);
                EXPECT_LT(yes.x, no.x) << "yes comes first, as the left and right keys go";
                // box and icon still hold what was measured for this shape before the language
                // loop.
                for (const engine::Rect& option : {yes, no}) {
                    EXPECT_TRUE(inside(option, box)) << describe(option) << " in the box " << describe(box);
                    EXPECT_FALSE(overlap(option, icon)) << describe(option) << ", icon " << describe(icon);
                    EXPECT_FALSE(overlap(option, middle)) << describe(option);
                }
                const engine::Rect marker = rectOf(menu->marker->gameObject());
                EXPECT_TRUE(inside(marker, box)) << "the keys' marker " << describe(marker);
                for (auto& button : menu->buttons) {
                    engine::Text* label = button->gameObject().getComponentInChildren<engine::Text>(true);
                    ASSERT_TRUE(label);
                    EXPECT_NE(label->text(), "###") << "the language's own label";
                    const engine::TextLayout& laid = label->layout();
                    // Both halves are needed: a label wrapped onto two lines could still fit its
                    // rectangle.
                    EXPECT_TRUE(laid.fits && laid.lines.size() == 1)
                        << "\"" << label->text() << "\" fits one line";
                }
                menu->hide();
            }
        }
        // Counted once a scene, after its 5 x 6 = 30 questions, so an error logged in one of them
        // fails here.
        EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
    }
}
