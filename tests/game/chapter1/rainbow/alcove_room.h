// The rainbow class's statue alcove for the tests of the box game and the tunnel: a story room of thirteen by
// nine cells whose alcove (and the track above it) is walled in at columns 9 and 10, rows 4 to 6, and whose
// top-left cell is a pocket shut off by two walls; the camera sees the whole room, and the tunnel stands in
// the alcove at (10, 4).
#pragma once

#include "game/chapter1/rainbow/rainbow_class.h"
#include "game/chapter1/story_room.h"

namespace alcove {

inline const std::vector<std::string> kRoom = {
    ".#...........", "#............", ".........##..", ".........##..", ".........##..",
    ".............", ".............", ".............", ".............",
};

struct Room : story_room::Room {
    Tunnel* tunnel = nullptr;

    // The room with the player at `start`, and the tunnel.
    void openAlcove(engine::Vec3 start) {
        open(kRoom, start, {6.5f, 4.5f, -10}, 5);
        engine::GameObject* o = player_world::asleep(h, "Tunnel", {10, 4, 0});
        o->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        tunnel = o->addComponent<Tunnel>();
        tunnel->player = player;
        o->setActive(true);
    }
};

}  // namespace alcove
