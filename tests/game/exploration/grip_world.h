// Draggable objects for the gripping tests, laid on a grid room (grid_world.h) with the chapter-1 player
// (player_world.h): a sleeping child whose long axis is its local up, a solid box over its cells, the sprite
// as child 0, a shadow as child 1 and the arrows of its +up and -up ends as children 2 and 3.
#pragma once

#include <string>
#include <vector>

#include "game/exploration/interact/sleep_child.h"
#include "game/exploration/player_world.h"

namespace grip_world {

// `cells` is the object's size in cells across and along its axis (1 x 2, or 2 x 3 for "2x3Boy", 2 x 2 for
// "FatBoy"); `arrows` false leaves the arrows out.
inline SleepChild* child(engine::test::Harness& h, const std::string& name, engine::Vec3 centre,
                         float rotation, engine::Vec2 cells = {1, 2}, bool arrows = true) {
    engine::GameObject* o = player_world::asleep(h, name.c_str(), centre);
    o->tag = "PushObj";
    o->transform().setRotation(rotation);
    o->addComponent<engine::BoxCollider2D>()->size = {cells.x - 0.1f, cells.y - 0.1f};
    for (const char* part : {"Sprite", "Shadow", "Arrow Up", "Arrow Down"}) {
        if (!arrows && part[0] == 'A') break;
        player_world::sprite(*h.engine().createObject(part, &o->transform()));
    }
    auto* c = o->addComponent<SleepChild>();
    o->setActive(true);
    return c;
}

// Lays the grid over the objects that stand already, then the chapter-1 player and a camera that sees every
// cell, and starts them.
inline Player_n* lay(engine::test::Harness& h, const std::vector<std::string>& picture, engine::Vec3 start,
                     engine::Vec3 camera = {3.5f, 3.5f, -10}, float size = 5) {
    grid_world::build(h, picture);
    Player_n* p = player_world::chapterOne(h, start, 5);
    player_world::camera(h, camera, size);
    h.frame();
    return p;
}

inline bool arrowShown(const SleepChild& c, int index) {
    return c.Arrows[index] && c.Arrows[index]->enabled();
}

}  // namespace grip_world
