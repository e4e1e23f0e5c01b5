// Interface elements placed in world units. The front end's screens are laid out as a canvas seen through the
// main camera: an element's world position is where the main camera shows its pivot, so positions, drags
// and distances written in world units hold at every screen size.
#pragma once

#include "engine/core/math.h"

namespace engine {
class RectTransform;
}

engine::Vec3 WorldPosition(const engine::RectTransform& rect);
void SetWorldPosition(engine::RectTransform& rect, engine::Vec3 world);
