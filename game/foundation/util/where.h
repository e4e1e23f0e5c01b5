// Where a component sits, for error messages about bad scene data: its type, its object's name and its
// scene's name.
#pragma once

#include <string>

#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"

inline std::string where(const engine::Component& c) {
    const engine::Scene* scene = c.gameObject().scene();
    return engine::format("{0} on \"{1}\" in scene \"{2}\"", c.typeName(), c.name(),
                          scene ? scene->name() : "");
}
