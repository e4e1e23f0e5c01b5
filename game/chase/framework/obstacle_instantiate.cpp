// The obstacle scatter.
#include "game/chase/framework/obstacle_instantiate.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/foundation/util/random.h"

// Goes through the anchors once and decides for each whether it is filled; fill then takes the
// next template, creates it as the anchor's child and shifts it within bounds worked out from its
// box. ObstacleNumber carries the turn from one fill to the next.
void ObstacleInstantiate::start() {
    if (Obstacles.empty()) {
        engine::log::error("ObstacleInstantiate on {0} has no obstacle templates", name());
        return;
    }
    const std::vector<engine::Transform*> anchors = transform().children();
    for (engine::Transform* anchor : anchors) {
        const int r = Random::Range(0, 71);
        if (C3 && r >= 51) continue;
        fill(*anchor);
    }
}

void ObstacleInstantiate::fill(engine::Transform& anchor) {
    // The index advances before use, so with three templates the order is 1, 2, 0, 1. A template
    // that fails below has still used its turn.
    ObstacleNumber += 1;
    if (ObstacleNumber >= static_cast<int>(Obstacles.size())) ObstacleNumber = 0;
    const std::string& name = Obstacles[ObstacleNumber].name;
    engine::Engine& engine = engine::Engine::current();
    engine::GameObject* obstacle = engine.instantiate(name, anchor.position(), 0, &anchor);
    if (!obstacle) return;  // the template's error is logged
    auto* box = obstacle->getComponent<engine::BoxCollider2D>();
    if (!box) {
        engine::log::error("Obstacle template \"{0}\" has no BoxCollider2D on its root", name);
        // Without a box there is no size to compute the bounds from, so the copy is removed at
        // once.
        engine.destroyImmediate(obstacle);
        return;
    }
    // These are the half sizes beyond half a unit. A box 3 wide gives a = 1, so x is kept within
    // -2 to 2 and the box's edge reaches 2 + 1.5 = 3.5 at most.
    const float a = box->size.x / 2 - 0.5f, b = box->size.y / 2 - 0.5f;
    engine::Vec3 offset;
    offset.x = static_cast<float>(Random::Range(-3, 4));
    offset.y = static_cast<float>(Random::Range(-3, 4));
    // The template at index 8 is shifted by a and b before the clamp: with a = 1, a drawn x of 0
    // becomes 1, and a drawn 3 becomes 4 and is cut to 2.
    if (ObstacleNumber == 8) offset += engine::Vec3{a, b, 0};
    // The lower bound is tested first, so a template wider than the lanes (whose bounds cross) is placed by a
    // rule rather than by chance.
    offset.x = engine::clamp(offset.x, a - 3, 3 - a);
    offset.y = engine::clamp(offset.y, b - 3, 3 - b);
    obstacle->transform().setPosition(anchor.position() + offset);
}

void ObstacleInstantiate::reflect(engine::TypeBuilder<ObstacleInstantiate>& t) {
    t.field("Obstacles", &ObstacleInstantiate::Obstacles).field("C3", &ObstacleInstantiate::C3);
}

ENGINE_REGISTER_COMPONENT(ObstacleInstantiate)
