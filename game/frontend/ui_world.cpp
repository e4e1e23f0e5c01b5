// Interface elements in world units, through the main camera.
#include "game/frontend/ui_world.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

// Converts between an element's screen position and world units through the main camera, looked up
// on each call. Without a main camera both directions pass x and y through unchanged, so they
// still undo each other.
engine::Vec3 WorldPosition(const engine::RectTransform& rect) {
    const engine::Vec2 screen = rect.screenPosition();
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->screenToWorldPoint({screen.x, screen.y, 0}) : engine::Vec3{screen.x, screen.y, 0};
}

void SetWorldPosition(engine::RectTransform& rect, engine::Vec3 world) {
    engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 screen = camera ? camera->worldToScreenPoint(world) : world;
    rect.setScreenPosition({screen.x, screen.y});
}
