// The guarded wait on an animated value: it ends when the value arrives, when the clip has been played
// through or left, or, logged, after the clip's length and a second more; and the duels' dialogue keys all
// exist.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "game/battle/duel/clip_wait.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/text/text_tables.h"

namespace {

// An empty component, there because the wait runs as a routine and a routine is started on a
// component.
struct Owner : engine::Component {};

}  // namespace

TEST(ClipWait, EndsOnTheValueOnTheClipsEndOrAfterItsLengthAndASecond) {
    struct Case {
        const char* what;
        const char* play;   // the state played first ("": no animator)
        const char* state;  // the state waited on
        double arrives;     // when the value arrives (-1: never)
        double ends;
        bool warned;
    };
    // The looping clip's 1.1 s is a clip length of 0.1 plus the second of grace. Without an
    // animator there is no length to add, which leaves the second alone.
    const Case cases[] = {
        {"the value arrives", "Into", "Into", 0.3, 0.3, false},
        {"the clip plays through", "Into", "Into", -1, 1.0, false},
        {"a looping clip never ends", "Idle", "Idle", -1, 1.1, true},
        {"no animator", "", "Into", -1, 1.0, true},
    };
    for (const Case& c : cases) {
        engine::test::Harness h;
        engine::GameObject* object = h.engine().createObject("Transition");
        auto* owner = object->addComponent<Owner>();
        // Stays an empty handle when the case names no state to play, and that is how the wait is
        // given no animator.
        engine::Handle<engine::Animator> animator;
        if (*c.play) {
            animator = object->addComponent<engine::Animator>();
            animator->setController("Duel/Transition");
            animator->play(c.play);
        }
        const double start = h.time().time;
        const double arrives = c.arrives;
        // An arrival of -1 makes this false for good, so only the clip or the time limit can end
        // the wait. The 1e-9 keeps rounding in the clock from delaying the arrival by a frame.
        auto reached = [&h, start, arrives] {
            return arrives >= 0 && h.time().time - start >= arrives - 1e-9;
        };
        std::optional<double> ended;
        // The lambda captures nothing and takes all it needs as parameters, because a coroutine's
        // frame keeps its parameters but not the captures of the lambda that made it.
        auto watch = [](engine::Routine wait, std::optional<double>* out) -> engine::Routine {
            co_await std::move(wait);
            *out = engine::Engine::current().gameTimeNow();
        };
        owner->startRoutine(watch(untilOrClipEnds(reached, animator, c.state, "the test's wait"), &ended));
        // Three seconds exceed the longest expected wait of 1.1, so a wait that hangs fails at the
        // assertion below instead of blocking the test.
        h.runUntil([&] { return ended.has_value(); }, 3);
        ASSERT_TRUE(ended) << c.what;
        EXPECT_NEAR(*ended - start, c.ends, 0.06) << c.what;
        // Checked in both directions: a wait that ends in the ordinary way must also leave the log
        // without the warning.
        EXPECT_EQ(h.log().contains(engine::LogLevel::Warning, "the test's wait: still not there"), c.warned)
            << c.what;
    }
}

TEST(DuelLines, EveryLineTheDuelsAskForExistsInEveryLanguage) {
    std::vector<std::string> keys = {"戰鬥初始",      "戰鬥教學結算_失敗", "戰鬥教學結算_成功",
                                     "正式來",        "戰鬥教學_好小弟",   "主角戰鬥死亡",
                                     "教室_主角勝利", "教室_主角失敗",     "開場對嗆",
                                     "高雲生無言",    "主角無言",          "禮堂_玩家失敗"};
    // The numbered keys join the twelve fixed ones: 12 + 3 + 8 + 8 + 7 + 7 = 45 keys, each looked
    // up in six languages. A line added to a duel needs its key or its upper bound changed here.
    for (int n = 1; n <= 3; ++n) keys.push_back("小弟戰鬥死亡" + std::to_string(n));
    for (int n = 1; n <= 8; ++n) keys.push_back("主角攻擊-" + std::to_string(n));
    for (int n = 1; n <= 8; ++n) keys.push_back("高雲生反擊-" + std::to_string(n));
    for (int n = 1; n <= 7; ++n) keys.push_back("高雲生攻擊-" + std::to_string(n));
    for (int n = 1; n <= 7; ++n) keys.push_back("主角反擊-" + std::to_string(n));
    FreshRecords records;
    engine::test::Harness h;
    GameMain* main = h.engine().createObject("Hub")->addComponent<GameMain>();
    for (int language = 0; language <= 5; ++language) {
        DataManager::settingData.language = language;
        for (const std::string& key : keys) {
            const std::string cell = main->GetObjDialog(key);
            EXPECT_NE(cell, "###") << key << " in language " << language;
            EXPECT_FALSE(main->filter(cell)) << key << " in language " << language;
        }
    }
    // Looked up once, in language 5, which the loop left set.
    EXPECT_NE(main->ObjGetDialogSet("幸運幣"), "###") << "the lucky coin's popup";
}
