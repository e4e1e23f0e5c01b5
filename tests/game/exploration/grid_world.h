// A walk grid built from a picture, one character per cell, the top line the highest row:
//   '.' free   '#' wall (a solid box)   'D' doll pile (a trigger tagged "Dolls")
//   'W' a doll pile on a wall (both)   'E' a teacher (a trigger tagged "Teacher")
//   'P' the player's own collider (solid, tagged "Player")   'S' a solid box tagged "Dolls"
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/exploration/path/node_manager.h"

namespace grid_world {

inline engine::Vec3 cell(int column, int row) {
    return {column + 0.5f, row + 0.5f, 0};
}

inline engine::GameObject* box(engine::test::Harness& h, const std::string& name, const std::string& tag,
                               engine::Vec3 at, bool trigger) {
    engine::GameObject* o = h.engine().createObject(name);
    o->tag = tag;
    o->transform().setPosition(at);
    o->addComponent<engine::BoxCollider2D>()->isTrigger = trigger;
    return o;
}

// Lays the picture's colliders out, then wakes a grid of its size over them.
inline NodeManager* build(engine::test::Harness& h, const std::vector<std::string>& picture) {
    const int rows = static_cast<int>(picture.size());
    const int columns = rows ? static_cast<int>(picture[0].size()) : 0;
    for (int i = 0; i < rows; ++i) {
        const int r = rows - 1 - i;
        for (int c = 0; c < columns; ++c) {
            const engine::Vec3 at = cell(c, r);
            switch (picture[i][c]) {
                case '#':
                    box(h, "Wall", "Untagged", at, false);
                    break;
                case 'D':
                    box(h, "Doll Pile", "Dolls", at, true);
                    break;
                case 'W':
                    box(h, "Doll Pile", "Dolls", at, true);
                    box(h, "Wall", "Untagged", at, false);
                    break;
                case 'E':
                    box(h, "Teacher", "Teacher", at, true);
                    break;
                case 'P':
                    box(h, "Player", "Player", at, false);
                    break;
                case 'S':
                    box(h, "Stacked Dolls", "Dolls", at, false);
                    break;
                default:
                    break;
            }
        }
    }
    engine::GameObject* o = h.engine().createObject("Grid");
    o->setActive(false);
    auto* grid = o->addComponent<NodeManager>();
    grid->numOfColumns = columns;
    grid->numOfRows = rows;
    o->setActive(true);
    return grid;
}

}  // namespace grid_world
