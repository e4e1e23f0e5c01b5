// The second corridor's end: the stop and the line, the teacher shown, the camera's climb to her and back
// down, her line, the run down the corridor into the next scene; the talk starts once; a zone without its
// teacher says so and leaves the player free.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/chapter1/office/corridor_teacher_talk.h"
#include "game/chapter1/story_room.h"
#include "game/exploration/camera/player_camera.h"
#include "game/foundation/boot/fade.h"

using engine::Vec3;
using grid_world::cell;

namespace {

// A corridor two cells wide (columns 1 and 2), walled on both sides.
const std::vector<std::string> kCorridor(16, "#..#");

// The tests drive the zone by hand: build() sets up the corridor, the teacher and the zone, and
// enter() passes the player's collider straight to the trigger handler, so nobody has to walk to
// the end. From then on the talk runs over frames, and the tests wait on what it changes: the
// dialogue, the teacher, the camera and the fade.
struct CorridorEnd : ::testing::Test, story_room::Room {
    Corridor2TeacherTalk* zone = nullptr;
    engine::GameObject* teacher = nullptr;
    PlayerCamera* follow = nullptr;
    engine::Transform* camera = nullptr;

    void build(bool withTeacher = true) {
        open(kCorridor, cell(1, 4), {2, 4, -10}, 5);
        follow = followCamera();
        camera = &follow->transform();
        if (withTeacher) {
            teacher = player_world::asleep(h, "Teacher", cell(1, 13));
            player_world::sprite(*teacher);
            teacher->addComponent<engine::Animator>()->setController("Chapter1/Corridor/Teacher");
            teacher->setActive(true);
            teacher->setActive(false);
        }
        engine::GameObject* o = player_world::asleep(h, "Corridor End", {2, 4, 0});
        o->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        zone = o->addComponent<Corridor2TeacherTalk>();
        zone->player = player;
        zone->PCamera = follow;
        zone->teacher = teacher;
        // The zone wakes only after its three references are set. With build(false) the teacher
        // stays null, which is the case the last test is about.
        o->setActive(true);
        h.frame();
    }
    void enter() { zone->onTriggerEnter2D(*player->getComponent<engine::BoxCollider2D>()); }
};

}  // namespace

TEST_F(CorridorEnd, TheTeacherIsShownTheCameraClimbsToHerAndBackAndThePlayerRunsDownIntoTheNextScene) {
    build();
    enter();
    EXPECT_TRUE(player->AnimPlaying);
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 0.2));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"走廊二結尾0"}));
    EXPECT_FALSE(teacher->activeSelf()) << "footsteps first";
    ASSERT_TRUE(advance());

    ASSERT_TRUE(h.runUntil([&] { return teacher->activeSelf(); }, 0.5));
    EXPECT_EQ(facing(), 1) << "he turns up the corridor, to her";
    EXPECT_FALSE(follow->enabled());
    ASSERT_TRUE(h.runUntil([&] { return camera->position().y >= 10.65f; }, 3));
    // The wait stops at the first frame at or above 10.65, so an exact match here also shows that
    // the climb from 4 does not overshoot.
    EXPECT_EQ(camera->position(), (Vec3{2, 10.65f, -10})) << "the climb ends on its point";
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 5));
    EXPECT_LE(camera->position().y, 3.0f) << "back down before she speaks";
    EXPECT_EQ(said.keys.back(), "走廊二結尾");
    ASSERT_TRUE(advance());

    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 0.5));
    EXPECT_EQ(facing(), 3) << "away from her, down the corridor";
    EXPECT_TRUE(player->Anim()->getBool("Run"));
    EXPECT_FALSE(player->Anim()->getBool("Idle"));
    // Measured once the fade is under way, so the difference holds running alone: three frames of
    // 0.1 make 0.3, with a little room for float rounding.
    const float before = at().y;
    h.frames(3);
    EXPECT_NEAR(at().y, before - 0.3f, 1e-4f) << "0.1 a frame";
    EXPECT_TRUE(player->AnimPlaying);
}

TEST_F(CorridorEnd, TheTalkStartsOnce) {
    build();
    enter();
    ASSERT_TRUE(advance());
    // The second entry comes between the two lines, while the talk is still going. A second start
    // would put the first line into the list of spoken keys again.
    enter();
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 5));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"走廊二結尾0", "走廊二結尾"}));
}

TEST_F(CorridorEnd, AZoneWithoutItsTeacherSaysSoAndLeavesThePlayerFree) {
    build(false);
    enter();
    // The zone stays unused and the player unlocked, so a missing reference cannot leave him stuck
    // at the corridor's end.
    EXPECT_FALSE(zone->Trigger);
    EXPECT_FALSE(player->AnimPlaying);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "needs the player, the camera and the teacher"));
}
