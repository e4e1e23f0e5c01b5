// The battle health from the three bonuses, and its notice: the number it writes, the earlier number first
// when asked for twice, the text kept until the first write, and the fade 3 s after the last write.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/battle/duel/battle_health.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"

// Checks the battle health, a base of 2 plus three saved bonuses, and the notice that writes it on
// screen. The bonuses live in the global play data, so each test holds a FreshRecords while it
// changes them. The notice tests build a small interface, ask for an update and then step the
// clock to either side of each deadline.
TEST(BattleHealth, IsTwoPlusTheSquaresCupidsAndTheTutorialsBonuses) {
    FreshRecords records;
    struct Case {
        int square, cupid, tutorial, health;
    };
    const Case cases[] = {{0, 0, 0, 2}, {0, 0, 1, 3},  {3, 0, 0, 5},
                          {0, 2, 1, 5}, {5, 2, 1, 10}, {7, 2, 1, 12}};
    for (const Case& c : cases) {
        DataManager::playData.NewSquareStudnet_AddHp = c.square;
        DataManager::playData.Cupid_IncreasedHealth = c.cupid;
        DataManager::playData.TeachEnemyAI_TeachClear = c.tutorial;
        EXPECT_EQ(BattleHealth(), c.health) << c.square << " + " << c.cupid << " + " << c.tutorial;
    }
}

namespace {

// The notice as the duel's interface holds it: the text below a faded group.
struct Notice {
    FreshRecords records;
    engine::test::Harness h;
    PlayerAddHpTip* tip = nullptr;
    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;

    void make(bool inT, bool twice) {
        engine::GameObject* canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        engine::GameObject* panel = h.engine().createObject("Panel", &canvas->transform());
        group = panel->addComponent<engine::CanvasGroup>();
        group->alpha = 1;
        engine::GameObject* number = h.engine().createObject("Number", &panel->transform());
        text = number->addComponent<engine::Text>();
        text->setText("7");
        engine::GameObject* notice = h.engine().createObject("Notice", &canvas->transform());
        // Inactive while its fields are filled in, so that the component first wakes with its
        // text, inT and twice already set.
        notice->setActive(false);
        tip = notice->addComponent<PlayerAddHpTip>();
        tip->PlayerHpText = text;
        tip->inT = inT;
        tip->twice = twice;
        notice->setActive(true);
        // One frame for the notice to start; without inT it has written the number by then.
        h.frame();
    }
};

}  // namespace

TEST(BattleHealth, TheNoticeWritesTheHealthAndFadesThreeSecondsAfterItsLastWrite) {
    Notice n;
    n.make(false, false);
    EXPECT_EQ(n.text->text(), "2") << "all bonuses 0";
    DataManager::playData.TeachEnemyAI_TeachClear = 1;
    n.tip->UpdatePlayerHpText();
    EXPECT_EQ(n.text->text(), "3");
    // Together with the 0.2 s below this brackets the deadline: 2.9 s is before it, 3.1 s after.
    n.h.runFor(2.9);
    EXPECT_EQ(n.group->alpha, 1) << "still shown before 3 s";
    n.h.runFor(0.2);
    EXPECT_LT(n.group->alpha, 1);
    n.h.frames(25);
    EXPECT_EQ(n.group->alpha, 0) << "gone twenty frames later";
    EXPECT_FALSE(n.tip->close);
}

TEST(BattleHealth, AskedForTwiceTheNoticeShowsTheEarlierNumberFirst) {
    Notice n;
    DataManager::playData.NewSquareStudnet_AddHp = 3;
    DataManager::playData.Cupid_IncreasedHealth = 1;
    n.make(true, true);
    EXPECT_EQ(n.text->text(), "7") << "inT keeps the scene's text until the first write";
    n.tip->UpdatePlayerHpText();
    EXPECT_EQ(n.text->text(), "5");
    // The first write uses the request up.
    EXPECT_FALSE(n.tip->twice);
    n.h.runFor(0.45);
    EXPECT_EQ(n.text->text(), "5");
    n.h.runFor(0.1);
    // The full number is 2 + 3 + 1 = 6; the 5 before it was the earlier one.
    EXPECT_EQ(n.text->text(), "6") << "the full number half a second later";
    // Now about 3.35 s after the first write but 2.85 s after the second, so a timer not restarted
    // would already be fading. The next 0.3 s passes the new deadline.
    n.h.runFor(2.8);
    EXPECT_EQ(n.group->alpha, 1) << "the second write restarted the 3 s";
    n.h.runFor(0.3);
    EXPECT_LT(n.group->alpha, 1);
}
