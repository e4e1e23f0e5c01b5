// The rope cutter trail: the pointer's swipe, the links it crosses, and its fading display.
#include "engine/rope/rope_cutter.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rope.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// The z part of the 3D cross product: zero when a and b are parallel or either has no length,
// which segmentsMeet tests before it divides.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Whether the segments p1-p2 and q1-q2 cross or touch.
bool segmentsMeet(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    const Vec2 r = p2 - p1, s = q2 - q1;
    const float denominator = cross(r, s);
    if (denominator == 0) return false;  // parallel: a swipe along a link cuts nothing
    // Solves p1 + t*r = q1 + u*s; the segments meet when both t and u lie in 0..1, ends included.
    // For (0,0)-(2,0) against (1,-1)-(1,1) the denominator is 4 and both come to 2 / 4 = 0.5, so
    // they cross at their middles.
    const float t = cross(q1 - p1, s) / denominator;
    const float u = cross(q1 - p1, r) / denominator;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

}  // namespace

Vec3 RopeCutterTrail::position() const {
    return transform().localPosition();
}

void RopeCutterTrail::setPosition(Vec3 local) {
    transform().setLocalPosition(local);
}

void RopeCutterTrail::showDisplay() {
    displayTime = trailTime;
}

Routine RopeCutterTrail::KeyboardSweep() {
    setPosition({0.5f, 0.5f, 10});
    // x goes 0.3, 0.1, -0.1, -0.3 and then about -0.5, where float rounding decides whether one
    // more step runs.
    while (position().x > -0.5f) {
        setPosition(position() + Vec3{-0.2f, 0, 0});
        showDisplay();
        co_await nextPhysicsStep();
    }
}

void RopeCutterTrail::cutAcross(Vec2 a, Vec2 b) {
    for (Rope* rope : Engine::current().findObjectsOfType<Rope>()) {
        for (int i = 0; i < rope->linkCount; ++i) {
            GameObject* link = rope->link(i);
            if (!link || rope->isCut(i)) continue;
            auto* box = link->getComponent<BoxCollider2D>();
            // A link's segment runs half the box height each way from its centre. Without a box it
            // has no length, so segmentsMeet gets a zero denominator and the link is not cut.
            const float half = box ? box->size.y / 2 : 0;
            const Vec2 centre = link->transform().position().xy();
            const Vec2 along = link->transform().up().xy() * half;
            if (segmentsMeet(a, b, centre - along, centre + along)) rope->cut(i);
        }
    }
}

void RopeCutterTrail::update() {
    const float dt = Engine::current().time().deltaTime();
    displayTime = std::max(0.f, displayTime - dt);
    if (Transform* shown = transform().child(0))
        if (auto* sprite = shown->gameObject().getComponent<SpriteRenderer>())
            sprite->color.a = trailTime > 0 ? displayTime / trailTime : 0;

    const Camera* camera = Camera::main();
    if (!camera || Input::touchCount() == 0) {
        // Forgetting the press makes the next one start afresh, instead of cutting along a line
        // from where the last one ended.
        pressed_ = false;
        return;
    }
    const Vec2 at = camera->screenToWorldPoint(Vec3(Input::getTouch(0).position)).xy();
    if (Transform* parent = transform().parent()) {
        // The pointer's world point is turned into the parent's space, and the trail keeps its own
        // local z.
        Vec3 local = parent->inverseTransformPoint(Vec3(at));
        setPosition({local.x, local.y, position().z});
    }
    // The first frame of a press has no earlier point to cut from, and a pointer at rest gives a
    // segment without length.
    if (pressed_ && at != last_) {
        cutAcross(last_, at);
        showDisplay();
    }
    pressed_ = true;
    last_ = at;
}

void RopeCutterTrail::onDisable() {
    // update() does not run while disabled, so last_ would be stale and the first swipe after
    // enabling would cut from it.
    pressed_ = false;
}

void RopeCutterTrail::reflect(TypeBuilder<RopeCutterTrail>& t) {
    t.field("trailTime", &RopeCutterTrail::trailTime);
}

ENGINE_REGISTER_COMPONENT(RopeCutterTrail)

}  // namespace engine
