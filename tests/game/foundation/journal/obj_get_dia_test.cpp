// The object-obtained popup built from its template: the text by language, "Get" on its animator, and the
// key it remembers.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/foundation/language/language.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/text/text_tables.h"

namespace {

// Instantiates the popup template in a loaded scene under a chosen language and checks its text,
// font and visibility as simulated time passes. The language lives in the static
// DataManager::settingData, so make sets it before instantiating and then runs a frame; only after
// that do the tests take the popup from instance() and read its label. FreshRecords is declared
// ahead of the harness, so it is constructed first and destroyed last.
struct ObjGetDiaTest : ::testing::Test {
    FreshRecords records;
    engine::test::Harness h;
    ObjGetDiaTest() { EXPECT_TRUE(h.loadScene("Placeholder")); }

    ObjGetDia* make(Language language) {
        DataManager::settingData.language = static_cast<int>(language);
        EXPECT_NE(h.engine().instantiate("Object Popup"), nullptr);
        h.frame();
        return ObjGetDia::instance();
    }
    static engine::Text* text(ObjGetDia& popup) {
        // The label is found by position, as the first child of the popup's first child, so
        // reordering the template's children breaks these tests.
        return popup.transform().child(0)->child(0)->gameObject().getComponent<engine::Text>();
    }
};

}  // namespace

TEST_F(ObjGetDiaTest, ShowsTheObtainedTextAndPlaysItsAnimation) {
    ObjGetDia* popup = make(Language::TranditionalChinese);
    ASSERT_NE(popup, nullptr);
    auto* shown = popup->transform().child(0)->gameObject().getComponent<engine::CanvasGroup>();
    EXPECT_EQ(shown->alpha, 0);

    popup->toDo("百年不輟(一)");
    EXPECT_EQ(popup->ObjDiaLV, "百年不輟(一)");
    EXPECT_EQ(popup->ObjDia, "獲得：舊校鐘");
    EXPECT_EQ(text(*popup)->text(), popup->ObjDia);
    h.runFor(0.5);
    EXPECT_EQ(shown->alpha, 1) << "\"Get\" starts the show-and-hide animation";

    popup->GetObjDialog("眼盲心直(二)");  // a second popup straight away
    EXPECT_EQ(popup->ObjDiaLV, "百年不輟(一)") << "only toDo records the key";
    EXPECT_EQ(text(*popup)->text(), textTable<NoteAndObjects>()->GetDataContent_ObjGet("眼盲心直(二)"));
    // The wait counts from the second call, which came 0.5 s after the first, so the popup must
    // have hidden again 2.6 s after its latest text.
    h.runFor(2.6);
    EXPECT_EQ(shown->alpha, 0);

    // An unknown key yields a visible marker, not the previous text.
    popup->toDo("no such key");
    EXPECT_EQ(popup->ObjDia, "###");
}

TEST_F(ObjGetDiaTest, FontAndSizeFollowTheLanguage) {
    struct Case {
        Language language;
        const char* font;  // nullptr: the authored font stays
        int size;
    } cases[] = {{Language::English, "Font/Baskervald-Std/BaskervaldADFStd", 40},
                 {Language::French, "Font/Baskervald-Std/BaskervaldADFStd", 40},
                 {Language::Korean, "Arial.ttf", 40},
                 {Language::Japanese, nullptr, 40},
                 {Language::SimplifiedChinese, nullptr, 36}};
    for (const Case& c : cases) {
        ObjGetDia* popup = make(c.language);
        engine::Text* t = text(*popup);
        EXPECT_EQ(t->fontSize, c.size) << static_cast<int>(c.language);
        if (c.font)
            EXPECT_EQ(t->font, engine::Font::get(c.font)) << static_cast<int>(c.language);
        else
            EXPECT_EQ(t->font, nullptr) << static_cast<int>(c.language);
        // Each pass needs its own popup, so this one goes at once and instance() can only find the
        // next.
        h.engine().destroyImmediate(&popup->gameObject());
    }
}

TEST_F(ObjGetDiaTest, NoPopupInTheSceneIsLoggedLikeTheHub) {
    EXPECT_EQ(ObjGetDia::instance(), nullptr);
    EXPECT_TRUE(h.log().contains(
        "Could not locate a GridManager object. \n You have to have exactly one GridManager"));
}
