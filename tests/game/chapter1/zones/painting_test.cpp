// The camera's look for a dialogue: the glide to the point, held through the dialogue, then the camera
// follows again and the player is free; a shake under way ends cleanly with it; a look whose dialogue never
// comes ends once the camera has arrived. The test prop's walk to its cell and its line.
#include <gtest/gtest.h>

#include "game/chapter1/story_room.h"
#include "game/chapter1/zones/last_level.h"
#include "game/chapter1/zones/painting.h"
#include "game/exploration/camera/player_camera.h"

using engine::Vec3;
using grid_world::cell;

namespace {

const std::vector<std::string> kRoom(12, "........");

struct Look : ::testing::Test, story_room::Room {
    PlayerCamera* follow = nullptr;
    engine::Transform* camera = nullptr;
    Painting* painting = nullptr;

    void build() {
        open(kRoom, cell(2, 2), {2.5f, 2.5f, -10}, 4);
        follow = followCamera();
        camera = &follow->transform();
        painting = h.engine().createObject("Painting")->addComponent<Painting>();
        painting->player = player;
        painting->playerCamera = follow;
        painting->lookPos = {6, 9, 0};
        painting->lookTime = 0.5f;
        h.frame();
    }
    // The look as a scene starts it: the player locked, then the look, then the dialogue.
    void look(bool withDialogue) {
        player->AnimPlaying = true;
        painting->Look();
        if (withDialogue) hub->ObjDialogSet("走廊二結尾0");
    }
};

}  // namespace

TEST_F(Look, TheCameraGoesToThePointForTheDialogueAndFollowsAgainAfterIt) {
    build();
    look(true);
    EXPECT_TRUE(follow->stopTracking);
    h.runFor(1);
    EXPECT_EQ(camera->position(), (Vec3{6, 9, -10}));
    EXPECT_TRUE(player->AnimPlaying) << "held while the line runs";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(0.2));
    EXPECT_FALSE(follow->stopTracking);
    h.runFor(3);
    EXPECT_NEAR(camera->position().x, 2.5f, 0.05f) << "following the player again";
    EXPECT_NEAR(camera->position().y, 2.5f, 0.05f);
}

TEST_F(Look, AShakeUnderWayEndsCleanlyWithTheLook) {
    build();
    follow->CameraShake(30, 0.5f);
    h.frames(3);
    ASSERT_TRUE(follow->shaking());
    look(true);
    h.runFor(0.6);
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(0.2));
    EXPECT_FALSE(follow->shaking());
    const Vec3 settled = camera->position();
    h.frame();
    EXPECT_LT(Vec3::distance(camera->position(), settled), 0.2f) << "no jitter left";
    h.runFor(3);
    EXPECT_NEAR(camera->position().x, 2.5f, 0.05f) << "following, not shaking";
}

TEST_F(Look, ALookWhoseDialogueNeverComesEndsOnceTheCameraHasArrived) {
    build();
    look(false);
    h.runFor(0.3);
    EXPECT_TRUE(player->AnimPlaying);
    ASSERT_TRUE(released(0.5));
    EXPECT_FALSE(follow->stopTracking);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "The look's dialogue did not start"));
}

namespace {
struct Prop : ::testing::Test, story_room::Room {};
}  // namespace

TEST_F(Prop, APressWalksThePlayerToItsCellTurnsHimToItAndLogsTheLine) {
    open(kRoom, cell(5, 2));
    engine::GameObject* o = player_world::asleep(h, "Last Level", cell(1, 11));
    o->addComponent<engine::BoxCollider2D>();
    auto* prop = o->addComponent<LastLevel>();
    prop->player = player;
    o->setActive(true);
    h.frame();
    prop->onMouseDown();
    ASSERT_TRUE(h.runUntil([&] { return h.log().contains(engine::LogLevel::Info, "LastLevel"); }, 8));
    EXPECT_EQ(at(), LastLevel::kCell);
    EXPECT_EQ(facing(), 1) << "up, to the prop";
}
