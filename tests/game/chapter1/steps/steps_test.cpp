// The shared steps of the scene scripts: a dialogue played right after another waits for it, a line after a
// question is not cut short by the question's fading box, a key missing from the table shows the hub's
// one-line cell and lets the script go on, a wait for a dialogue that something else starts ends once it can
// no longer start, and a wait for the player on a point ends when the walk ends elsewhere.
#include <gtest/gtest.h>

#include "game/chapter1/steps/scene_steps.h"
#include "game/chapter1/story_room.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/story/dialogue_steps.h"

using grid_world::cell;

namespace {

struct Room : story_room::Room {
    story_room::Host* host = nullptr;
    bool done = false;

    void build() {
        open(std::vector<std::string>(6, ".........."), cell(1, 1));
        host = h.engine().createObject("Script")->addComponent<story_room::Host>();
    }
};

struct Steps : ::testing::Test, Room {};

}  // namespace

TEST_F(Steps, ASecondDialogueWaitsForTheFirstAndALineAfterAQuestionRunsInFull) {
    build();
    auto script = [this]() -> engine::Routine {
        co_await story::playDialogue("大樹班有鑰匙");
        co_await story::playDialogue("大樹班沒鑰匙");
        co_await story::askQuestion("大樹班使用鑰匙");
        co_await story::playDialogue(story::answer() ? "大樹班有鑰匙Y" : "大樹班有鑰匙N");
        done = true;
    };
    host->startRoutine(script());
    h.runFor(0.5);
    EXPECT_EQ(said.keys, (std::vector<std::string>{"大樹班有鑰匙"})) << "the second waits";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(h.runUntil([&] { return said.keys.back() == "大樹班有鑰匙N"; }, 3));
    h.runFor(1);
    EXPECT_FALSE(done) << "the line after the answer is still there to read";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(h.runUntil([&] { return done; }, 1));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"大樹班有鑰匙", "大樹班沒鑰匙", "question:大樹班使用鑰匙",
                                                   "大樹班有鑰匙N"}));
}

TEST_F(Steps, AKeyMissingFromTheTableShowsTheHubsOneLineCellAndTheScriptGoesOn) {
    build();
    auto script = [this]() -> engine::Routine {
        co_await story::playDialogue("No Such Dialogue");
        done = true;
    };
    host->startRoutine(script());
    ASSERT_TRUE(advance()) << "the mended line shows and is read";
    ASSERT_TRUE(h.runUntil([&] { return done; }, 1)) << "the script is never held";
}

TEST_F(Steps, AWaitForADialogueStartedElsewhereEndsOnceItCanNoLongerStart) {
    struct Case {
        const char* what;
        bool starts;
    };
    for (const Case& c : {Case{"started", true}, Case{"never started", false}}) {
        Room t;
        t.build();
        bool mayStart = true;
        auto script = [&]() -> engine::Routine {
            co_await story::startedDialogueEnds([&] { return mayStart; }, "The hint");
            t.done = true;
        };
        t.host->startRoutine(script());
        t.h.runFor(0.5);
        EXPECT_FALSE(t.done) << c.what << ": it may still start";
        if (c.starts) {
            t.hub->ObjDialogSet("大樹班看到鑰匙");
            t.h.frame();
            EXPECT_FALSE(t.done) << "it runs";
            ASSERT_TRUE(t.advance());
        } else {
            mayStart = false;
        }
        ASSERT_TRUE(t.h.runUntil([&] { return t.done; }, 1)) << c.what;
        EXPECT_EQ(t.h.log().contains(engine::LogLevel::Warning, "The hint did not start"), !c.starts)
            << c.what;
    }
}

TEST_F(Steps, AWaitForThePlayerOnAPointEndsWhenTheWalkEndsElsewhere) {
    build();
    const engine::Handle<Player_n> p = player;
    auto script = [&]() -> engine::Routine {
        ch1::walkOrRedirect(*p, cell(7, 1));
        co_await ch1::arrive(p, cell(7, 1), "The test walk");
        done = true;
    };
    host->startRoutine(script());
    h.frames(5);
    player->ChangeToCurrentPos();  // the walk stops at its next cell
    ASSERT_TRUE(h.runUntil([&] { return done; }, 3));
    EXPECT_FALSE(engine::nearlyEqual(at(), cell(7, 1)));
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Warning, "The test walk: the walk to (7.5, 1.5) ended at"));
    done = false;
    host->startRoutine(script());
    ASSERT_TRUE(h.runUntil([&] { return done; }, 5));
    EXPECT_TRUE(engine::nearlyEqual(at(), cell(7, 1))) << "a walk that arrives";
}
