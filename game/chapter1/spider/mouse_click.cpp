// The rope scene: dragging the body, the keyboard's cut, and the restart once the body has fallen.
#include "game/chapter1/spider/mouse_click.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/where.h"

namespace {
// Drives the scene from update: each frame it may start the keyboard cut or the restart fade, then
// either holds the body at the pointer or gives it back to the physics. A cut reported by the rope
// comes back through OnRopeCut, whose flag SciprtEnd stops update from dragging. Trigger and
// restart are latches that nothing here clears, so neither routine is started again once its flag
// is set. RegisterEvent has to run before a cut, or dragging would go on after it.
constexpr float kFallBelowCamera = 7;  // how far under the camera the body restarts the chase
constexpr float kGrabReach = 0.8f;     // how near the pointer must be to take hold of the body
constexpr float kHeldDrag = 9999;
}  // namespace

void MouseClick::RegisterEvent() {
    if (!tackRope) {
        engine::log::error("{0}: no rope to listen to", where(*this));
        return;
    }
    // The listener holds a Handle instead of a bare this, so a cut reported after the component is
    // gone does nothing.
    tackRope->addCutListener([self = engine::Handle<MouseClick>(this)](engine::Rope& rope, int index) {
        if (self) self->OnRopeCut(rope, index);
    });
}

void MouseClick::OnRopeCut(engine::Rope&, int) {
    SciprtEnd = true;
}

void MouseClick::start() {
    if (auto* body = Display ? Display->getComponent<engine::Rigidbody2D>() : nullptr)
        body->mass = 2;
    else
        engine::log::error("{0}: the hanging body has no Rigidbody2D", where(*this));
    RegisterEvent();
    if (engine::Camera* camera = engine::Camera::main())
        if (engine::Transform* child = camera->transform().child(0))
            ropeCutterTrail = child->gameObject().getComponent<engine::RopeCutterTrail>();
    if (!ropeCutterTrail)
        engine::log::error("{0}: the main camera's child 0 has no cutter trail", where(*this));
}

// The rope breaks only once the trail's x is no longer above 0, checked once per physics step; a
// trail that is gone ends the wait too, and the rope is still cut.
engine::Routine MouseClick::cutttt() {
    Trigger = true;
    const engine::Handle<engine::RopeCutterTrail> trail = ropeCutterTrail;
    auto sweeping = [trail] { return trail && trail->position().x > 0; };
    co_await engine::physicsStepsWhile(sweeping);
    if (tackRope) tackRope->cut(node_Pc);
}

engine::Routine MouseClick::FadeTime() {
    const engine::Handle<Fade> fade = Fade::instance();
    // A fall within the scene's fade-in: the fade-out waits for it instead of being refused.
    co_await Fade::physicsStepsWhileFading(fade);
    // The fade-out is awaited before loadScene, so the scene is not replaced while it is still
    // darkening.
    if (fade) fade->FadeOut(1);
    co_await Fade::endOfFramesWhileFading(fade);
    engine::Engine::current().scenes().loadScene(DataManager::playData.SpiderSetPoint ? "1-5(Spider)"
                                                                                      : "1-4Corridor");
}

// Exactly one touch holds until its phase is Ended; with no touch, or two and more, the left mouse
// button decides. At a distance of 0.9 neither counts, as the reach is 0.8.
bool MouseClick::holding(float distance) {
    if (distance > kGrabReach) return false;
    const int touches = engine::Input::touchCount();
    if (touches == 1) return engine::Input::getTouch(0).phase != engine::TouchPhase::Ended;
    return engine::Input::getMouseButton(0);
}

void MouseClick::update() {
    using engine::Input;
    using engine::KeyCode;
    // Escape, Q and the left mouse button are ruled out, so a frame with one of these does not
    // start the cut.
    if (DataManager::playData.IsPc && !Input::getKeyDown(KeyCode::Escape) && !Input::getKeyDown(KeyCode::Q) &&
        !Input::getMouseButton(0) && Input::anyKeyDown() && !Trigger) {
        if (ropeCutterTrail) startRoutine(ropeCutterTrail->KeyboardSweep());
        startRoutine(cutttt());
    }

    if (!Display) return;
    const engine::Vec3 at = Display->transform().position();
    const engine::Camera* camera = engine::Camera::main();
    // With the camera at y 2 the limit is -5, so a body at y -5.1 starts the fade. The flag is set
    // first because the body stays below the limit in the following frames.
    if (!restart && camera && at.y < camera->transform().position().y - kFallBelowCamera) {
        restart = true;
        startRoutine(FadeTime());
    }

    auto* body = Display->getComponent<engine::Rigidbody2D>();
    if (!SciprtEnd && camera) {
        const engine::Vec2 screen =
            Input::touchCount() > 0 ? Input::getTouch(0).position : Input::mousePosition();
        engine::Vec3 pointer = camera->screenToWorldPoint(engine::Vec3(screen));
        pointer.z = 0;
        if (holding(engine::Vec2::distance(pointer.xy(), at.xy()))) {
            if (body) {
                body->linearDrag = kHeldDrag;
                body->angularDrag = kHeldDrag;
            }
            // The step limit is so large that the body reaches its target at once: a pointer at
            // (1, 2) puts it at (1, 2.2). It then hangs 0.2 from a resting pointer, well within
            // reach for the next frame.
            Display->transform().setPosition(
                engine::moveTowards(at, pointer + engine::Vec3{0, 0.2f, 0}, kHeldDrag));
            // Leaving here keeps the held drag, which the lines below would reset in the same
            // frame.
            return;
        }
    }
    if (body) {
        body->linearDrag = 1;
        body->angularDrag = 0;
    }
}

void MouseClick::reflect(engine::TypeBuilder<MouseClick>& t) {
    t.field("Display", &MouseClick::Display)
        .field("tackRope", &MouseClick::tackRope)
        .field("node_Pc", &MouseClick::node_Pc);
}

ENGINE_REGISTER_COMPONENT(MouseClick)
