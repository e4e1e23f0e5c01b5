// The office's end: the walk to its end and the turn to the room, the dolls that wake on the lines that name
// them and then all the others in child order, the run out while the scene fades, the achievement only for a
// player never caught, and the ending started once. The dialogue step that waits for a line count ends, with
// a warning, when the dialogue is over first.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/system/achievements.h"
#include "game/chapter1/office/end_dolls.h"
#include "game/chapter1/story_room.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"

using engine::Vec3;
using grid_world::cell;

namespace {

constexpr const char* kUnseen = "Tessaloom.NotBeCaughtBy_Teacher";

// The far end of an office: columns 70 to 79 of rows 0 to 15, the rest walled off.
std::vector<std::string> endOfOffice() {
    std::vector<std::string> rows(16, std::string(70, '#') + "..........");
    return rows;
}

struct OfficeEnd : ::testing::Test, story_room::Room {
    EndDolls* end = nullptr;
    std::vector<engine::Animator*> dolls;

    void build(int caught) {
        engine::AchievementService::resetAll();
        open(endOfOffice(), cell(72, 13), {75, 12, -10}, 6);
        DataManager::achievementData.teacher_foundPlayerNum = caught;
        engine::GameObject* o = player_world::asleep(h, "Office End", {75.5f, 14, 0});
        o->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        for (int i = 0; i < 18; ++i) {
            engine::GameObject* doll = h.engine().createObject("Doll", &o->transform());
            doll->transform().setLocalPosition({i % 6 - 3.0f, 3.0f + i / 6, 0});
            player_world::sprite(*doll);
            auto* anim = doll->addComponent<engine::Animator>();
            anim->setController("Chapter1/Office/Cat Doll");
            anim->setEnabled(false);
            dolls.push_back(anim);
        }
        end = o->addComponent<EndDolls>();
        end->player = &player->gameObject();
        o->setActive(true);
        h.frame();
    }
    void enter() { end->onTriggerEnter2D(*player->getComponent<engine::BoxCollider2D>()); }
    std::vector<int> awake() const {
        std::vector<int> out;
        for (size_t i = 0; i < dolls.size(); ++i)
            if (dolls[i]->enabled()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Shows the next line of the running dialogue.
    bool next() {
        const int shown = hub->nowD;
        hub->SayDialogObj->getComponent<engine::Writer>()->finish();
        h.click();
        return h.runUntil([&] { return hub->nowD != shown; }, 2);
    }
    int reports() const {
        int n = 0;
        for (const auto& r : engine::AchievementService::list()) n += r.id == kUnseen;
        return n;
    }
};

// Waits for the third line of the running dialogue and says when the wait is over.
engine::Routine waitForThirdLine(bool* done) {
    co_await story::linesShown(3, "走廊二結尾0");
    *done = true;
}

}  // namespace

TEST_F(OfficeEnd, TheDollsWakeAlongTheLinesAndThePlayerRunsOutOfTheOffice) {
    build(0);
    enter();
    h.frame();
    EXPECT_TRUE(end->T);
    EXPECT_TRUE(player->AnimPlaying);
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 5));
    EXPECT_EQ(at(), EndDolls::kEnd);
    EXPECT_EQ(facing(), 3) << "down, to the room";
    EXPECT_EQ(said.keys, (std::vector<std::string>{"老師End"}));
    EXPECT_EQ(awake(), (std::vector<int>{11})) << "as the dialogue starts";
    EXPECT_TRUE(dolls[11]->currentStateInfo(0).isName("End"));

    ASSERT_TRUE(next());  // line 2
    h.frames(2);
    EXPECT_EQ(facing(), 0) << "right, who said that?";
    ASSERT_TRUE(next());  // 3
    h.frames(2);
    EXPECT_EQ(awake(), (std::vector<int>{11, 16}));
    ASSERT_TRUE(next());  // 4
    h.frames(2);
    EXPECT_EQ(awake(), (std::vector<int>{11, 14, 16}));
    for (int line = 5; line <= 7; ++line) ASSERT_TRUE(next());
    h.frames(2);
    EXPECT_EQ(facing(), 3);
    for (int line = 8; line <= 10; ++line) ASSERT_TRUE(next());
    EXPECT_EQ(awake().size(), 3u) << "the rest wake one after another";
    ASSERT_TRUE(h.runUntil([&] { return awake().size() == 18; }, 2.5));
    for (engine::Animator* doll : dolls) EXPECT_TRUE(doll->currentStateInfo(0).isName("End"));

    EXPECT_FALSE(player->Anim()->getBool("Run"));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 0.5));
    EXPECT_TRUE(player->Anim()->getBool("Run"));
    EXPECT_FALSE(player->Anim()->getBool("Idle"));
    EXPECT_EQ(player->Anim()->getInt("Direction"), 3);
    EXPECT_EQ(reports(), 1);
    h.runFor(0.5);
    EXPECT_NEAR(at().y, 12.5f - 7 * 0.5f, 0.2f) << "7 a second, down the way out";
    EXPECT_EQ(at().x, 77.5f);
    EXPECT_TRUE(player->AnimPlaying) << "he stays locked";
}

TEST_F(OfficeEnd, ACaughtPlayerGetsNoAchievementAndTheEndingStartsOnce) {
    build(1);
    enter();
    h.frame();
    end->onTriggerExit2D(*player->getComponent<engine::BoxCollider2D>());
    enter();
    h.frames(3);
    ASSERT_TRUE(advance(15));
    // The dolls that wake after the tenth line take up to a tenth of a second each.
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 2.5));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"老師End"}));
    EXPECT_EQ(reports(), 0);
}

TEST_F(OfficeEnd, AWaitForALineEndsWhenTheDialogueIsOverFirst) {
    build(0);
    auto* host = h.engine().createObject("Host")->addComponent<story_room::Host>();
    bool done = false;
    hub->ObjDialogSet("走廊二結尾0");
    host->startRoutine(waitForThirdLine(&done));
    h.frames(3);
    EXPECT_FALSE(done) << "its one line still shows";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(h.runUntil([&] { return done; }, 0.2));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "ended before its line 3"));
}
