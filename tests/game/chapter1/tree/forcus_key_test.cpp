// The camera's look at the key: the zoom by the camera's progress along x (with the guard for a key straight
// above or below), the glide of half a unit a frame whatever the frame's length, the rest at the key while a
// dialogue runs, the way back to where the camera was, the follow camera given back and the zone gone; and
// one glide for the player's colliders entering one after another.
#include <gtest/gtest.h>

#include "game/chapter1/story_room.h"
#include "game/chapter1/tree/forcus_key.h"
#include "game/exploration/camera/player_camera.h"

using engine::Vec3;
using grid_world::cell;

TEST(ForcusKeyZoom, TheSizeFollowsTheCameraFromTheStartToTheKeyClampedBeyondAndKeptWithoutADivisor) {
    struct Case {
        float camera, from, key, present, size;
    };
    const Case cases[] = {
        {2, 2, 6, 5, 9},        // at the start
        {6, 2, 6, 5, 4},        // at the key
        {4, 2, 6, 5, 6.5f},     // half-way
        {7, 2, 6, 5, 4},        // past the key
        {1, 2, 6, 5, 9},        // behind the start
        {4, 6, 2, 5, 6.5f},     // the key on the left
        {3, 3, 3, 5.5f, 5.5f},  // the key straight above the start: the size stays
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ForcusKey::zoom(c.camera, c.from, c.key, c.present), c.size)
            << c.camera << " " << c.from << " " << c.key;
}

namespace {

struct KeyLook : story_room::Room {
    ForcusKey* zone = nullptr;
    PlayerCamera* follow = nullptr;
    engine::Camera* camera = nullptr;

    // The player at (2.5, 2.5), the camera on it, the key at (6.5, 2.5).
    void build() {
        open(std::vector<std::string>(6, ".........."), cell(2, 2), {2.5f, 2.5f, -10}, 5);
        camera = engine::Camera::main();
        follow = followCamera();
        engine::GameObject* key = player_world::asleep(h, "Key", cell(6, 2));
        key->setActive(true);
        engine::GameObject* o = player_world::asleep(h, "Key Zone", cell(2, 2));
        zone = o->addComponent<ForcusKey>();
        zone->Key = key;
        o->setActive(true);
        h.frame();
    }
    void enter() { zone->onTriggerEnter2D(*player->getComponent<engine::BoxCollider2D>()); }
    Vec3 at() { return camera->transform().localPosition(); }
};

}  // namespace

TEST(ForcusKey, TheCameraGlidesHalfAUnitAFrameToTheKeyRestsThereWhileALineRunsAndComesBack) {
    for (double frame : {1.0 / 60, 0.05}) {
        KeyLook t;
        t.build();
        const engine::Handle<ForcusKey> zone = t.zone;
        t.hub->ObjDialogSet("大樹班看到鑰匙");
        t.enter();
        t.enter();  // the feet after the body: one glide serves both
        EXPECT_FALSE(t.follow->enabled());
        EXPECT_EQ(zone->CameraPos, (Vec3{2.5f, 2.5f, -10}));
        // The glide's first step comes with the entry, one more each frame after.
        for (int i = 1; i <= 8; ++i) {
            if (i > 1) t.h.frame(frame);
            EXPECT_NEAR(t.at().x, 2.5f + 0.5f * i, 1e-4f) << frame << " frame " << i;
            EXPECT_NEAR(t.camera->orthographicSize, 9 - 5 * (0.5f * i / 4), 1e-4f) << frame << " frame " << i;
        }
        t.h.frames(10, frame);
        EXPECT_TRUE(engine::nearlyEqual(t.at(), {6.5f, 2.5f, -10}));
        EXPECT_TRUE(zone->End) << "it rests at the key while the line runs";
        ASSERT_TRUE(t.advance());
        t.h.frame(frame);
        EXPECT_FALSE(zone->End);
        for (int i = 0; i < 9; ++i) t.h.frame(frame);
        EXPECT_TRUE(engine::nearlyEqual(t.at(), {2.5f, 2.5f, -10})) << frame;
        EXPECT_FLOAT_EQ(t.camera->orthographicSize, 9);
        t.h.frame(frame);
        EXPECT_TRUE(t.follow->enabled());
        EXPECT_FALSE(zone) << "the zone is gone";
    }
}

TEST(ForcusKey, WithoutADialogueTheCameraTurnsBackAsSoonAsItReachesTheKey) {
    KeyLook t;
    t.build();
    const engine::Handle<ForcusKey> zone = t.zone;
    t.enter();
    t.h.frames(8);
    EXPECT_TRUE(engine::nearlyEqual(t.at(), {6.5f, 2.5f, -10}));
    t.h.frames(12);
    EXPECT_TRUE(engine::nearlyEqual(t.at(), {2.5f, 2.5f, -10}));
    EXPECT_FALSE(zone);
    EXPECT_TRUE(t.follow->enabled());
}
