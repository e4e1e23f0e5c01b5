// What the draw-order fixers share: the sorting layers they name, taken from the project's list (a name the
// project does not define falls back to "Default", with one warning), and the sprites of an object's
// children, looked up without assuming that the object has them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite_renderer.h"

namespace sorting {

// The layer itself when `defined` holds it, else "Default" (warned about once per name).
std::string layerIn(std::string_view name, const std::vector<std::string>& defined);
// The same against the project's sorting layers.
std::string layer(std::string_view name);
void setLayer(engine::SpriteRenderer& sprite, std::string_view name);

// The sprite on an object, on its child of that index, or on the child of its parent of that index; nullptr
// when there is no such object or sprite.
engine::SpriteRenderer* spriteOf(const engine::GameObject* object);
engine::SpriteRenderer* childSprite(const engine::GameObject* object, int index);
engine::SpriteRenderer* siblingSprite(const engine::GameObject& object, int index);

}  // namespace sorting
