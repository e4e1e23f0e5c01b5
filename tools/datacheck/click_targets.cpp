// Click targets against their drawn sprites.
#include "tools/datacheck/click_targets.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

namespace datacheck {

namespace {

bool takesPointer(const engine::GameObject& object) {
    for (const engine::Component* c : object.getComponents<engine::Component>())
        if (const engine::TypeInfo* type = engine::Registry::instance().of(*c); type && type->takesPointer)
            return true;
    return false;
}

std::string point(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

}  // namespace

void checkClickTargets(engine::GameObject& root, const std::string& where, const Problem& problem) {
    auto* sprite = root.getComponent<engine::SpriteRenderer>();
    auto* collider = root.getComponent<engine::Collider2D>();
    engine::WorldRect drawn;
    // A collider switched off (by the scene or by its script when it starts) takes no press until a script
    // turns it on; where it will lie then is the script's business.
    if (sprite && collider && collider->enabled() && root.activeInHierarchy() && takesPointer(root) &&
        sprite->worldBounds(drawn)) {
        const engine::Vec2 middle = (drawn.min + drawn.max) * 0.5f;
        const auto hits = engine::Physics2D::overlapPointAll(middle, ~0);
        if (std::find(hits.begin(), hits.end(), collider) == hits.end())
            problem(where + ": \"" + root.name +
                    "\" is clicked through its collider, which misses the middle " + point(middle) +
                    " of the sprite it draws (from " + point(drawn.min) + " to " + point(drawn.max) +
                    "): a press on the picture does nothing");
    }
    for (engine::Transform* child : root.transform().children())
        checkClickTargets(child->gameObject(), where, problem);
}

}  // namespace datacheck
