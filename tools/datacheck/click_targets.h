// The check that what the player can click is where it is drawn: an object that answers the pointer through
// its collider (a component of it takes onMouseDown and the like) and draws a sprite must be hit by a press
// at the middle of the sprite's drawn bounds, or the player clicks the picture and nothing happens.
#pragma once

#include <string>

#include "tools/datacheck/names.h"

namespace engine {
class GameObject;
}

namespace datacheck {

// Checks the object and everything below it, as the physics world of the running engine has them (call it
// after a frame, once the colliders are in the world); `where` names the scene or template in a problem.
void checkClickTargets(engine::GameObject& root, const std::string& where, const Problem& problem);

}  // namespace datacheck
