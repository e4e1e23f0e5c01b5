// The spider's room played headless: the count of its dialogues, the classmate's thanks after the cocoon's
// line (the hub falls silent between the two, and the count still reaches the teacher's talk), the talk
// started once, the fade that ends elsewhere, and the player's run off to the chase.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_event.h"
#include "game/chapter1/spider/teacher_talk.h"
#include "game/exploration/interact/chat_item.h"
#include "game/exploration/player/player_n.h"
#include "tests/game/chapter1/spider/scene_run.h"

namespace {

struct SpiderRoom : scene_run::Run {
    TeacherTalk* talk = nullptr;
    Player_n* player = nullptr;
    engine::GameObject* qiang = nullptr;

    void SetUp() {
        ASSERT_TRUE(open("1-5(SpiderRoom)"));
        talk = h.engine().findObjectOfType<TeacherTalk>();
        player = h.engine().findObjectOfType<Player_n>();
        qiang = talk ? talk->student.get() : nullptr;
        ASSERT_TRUE(talk && player && qiang && talk->Cocoon);
    }
    // The entry's line, then a walk under the moving cocoon and a press on it.
    void examineCocoon() {
        ASSERT_TRUE(clickThrough("1-5蜘蛛房起始"));
        EXPECT_EQ(talk->SayInt, 1);
        player->Move({8.5f, 4.5f, 0});
        ASSERT_TRUE(h.runUntil([&] { return !player->P_Moving(); }, 5));
        const engine::Vec3 at = talk->Cocoon->transform().position();
        const engine::Vec3 screen = engine::Camera::main()->worldToScreenPoint(at);
        engine::InputInjector::mouseMove({screen.x, screen.y});
        h.click();
        ASSERT_TRUE(h.runUntil([&] { return events.at("line:1-5繭") >= 0; }, 5)) << "the cocoon's line";
    }
};

class SpiderRoomTest : public ::testing::Test, protected SpiderRoom {
  protected:
    void SetUp() override { SpiderRoom::SetUp(); }
};

TEST_F(SpiderRoomTest, TheThanksFollowsTheCocoonsLineAndTheTalkStartsOnceThenThePlayerRunsOffToTheChase) {
    examineCocoon();
    EXPECT_TRUE(qiang->activeSelf()) << "the cocoon torn open shows the classmate";
    ASSERT_TRUE(clickThrough("1-5繭"));
    ASSERT_TRUE(clickThrough("1-5同學道謝"));
    // The thanks came after the cocoon's line had closed (the hub was silent between them), and it stood in
    // for the second dialogue: the count is still 2.
    EXPECT_LT(events.at("dialogue-end:1-5繭"), events.at("line:1-5同學道謝"));
    EXPECT_EQ(talk->SayInt, 2);
    EXPECT_FALSE(talk->Talked) << "the classmate fades first";

    ASSERT_TRUE(h.runUntil([&] { return talk->Talked; }, 3)) << "the talk, once he has faded";
    EXPECT_EQ(qiang->getComponent<engine::SpriteRenderer>()->color.a, 0);
    ASSERT_TRUE(h.runUntil([&] { return talk->SayInt == 3; }, 1));
    auto* rig = talk->Teacher.get();
    h.runFor(0.5);
    EXPECT_GT(rig->currentStateInfo(0).normalizedTime, 0.2f)
        << "the talk's state is not restarted each frame";
    EXPECT_EQ(talk->Player->getInt("Direction"), 0) << "he faces the teacher";
    ASSERT_TRUE(clickThrough("1-5主角-老師對話"));
    EXPECT_EQ(events.count("line:1-5主角-老師對話"), 5) << "five lines, shown once";

    ASSERT_TRUE(h.runUntil([&] { return !talk->Cocoon; }, 3)) << "the cocoon is carried off";
    const float startX = player->transform().position().x;
    bool alwaysThere = true;
    ASSERT_TRUE(h.runUntil(
        [&] {
            if (sceneName() != "1-5(SpiderRoom)") return true;
            alwaysThere = alwaysThere && h.find("Player") != nullptr;
            return false;
        },
        4));
    EXPECT_TRUE(alwaysThere) << "the player's object lasts until the next scene replaces the room";
    EXPECT_EQ(sceneName(), "1-5(Spider)");
    EXPECT_EQ(events.count("line:1-5主角-老師對話"), 5);
    EXPECT_LT(startX, 8.5f) << "the run had begun before the fade ended";
}

TEST_F(SpiderRoomTest, AClassmateNotFreedByTheSecondDialogueGetsNoThanksAndNoTalk) {
    auto* cocoon = talk->Cocoon->getComponent<ChatItem>();
    cocoon->triggerEventWhenClick.calls.clear();  // the press no longer frees him
    examineCocoon();
    ASSERT_TRUE(clickThrough("1-5繭"));
    h.runFor(3);
    EXPECT_EQ(events.at("line:1-5同學道謝"), -1);
    EXPECT_FALSE(talk->Talked);
    EXPECT_EQ(talk->SayInt, 2);
}

TEST_F(SpiderRoomTest, AFadeThatEndsShortOfNothingStillLetsTheTeacherSpeakAndSaysSo) {
    // A clip that never touches the classmate's alpha: it ends with him still fully drawn.
    qiang->getComponent<engine::Animator>()->setController("Chapter1/Ending/Slap");
    examineCocoon();
    ASSERT_TRUE(clickThrough("1-5繭"));
    ASSERT_TRUE(clickThrough("1-5同學道謝"));
    ASSERT_TRUE(h.runUntil([&] { return talk->Talked; }, 3)) << "the clip's end stands for the fade";
    EXPECT_EQ(qiang->getComponent<engine::SpriteRenderer>()->color.a, 1);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "the classmate's fade"));
}

}  // namespace
