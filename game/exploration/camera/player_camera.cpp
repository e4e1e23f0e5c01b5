// The follow camera: following, clamping, shakes, timed moves and zooms, bias and speed fades.
#include "game/exploration/camera/player_camera.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/runtime/engine.h"
#include "game/exploration/camera/camera_edge.h"
#include "game/exploration/camera/camera_hooks.h"
#include "game/foundation/util/random.h"
#include "game/foundation/util/where.h"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kDepth = -10;
// The follow camera has come to a side of its box ("left", "right", "up", "down").
const engine::TraceEvent<1> kCameraEdge{"camera-edge", {"side"}};
// Same order as the at array in reportEdges and as atEdge_; the three are matched by index.
constexpr const char* kSides[4] = {"left", "right", "up", "down"};
}  // namespace

engine::Camera* PlayerCamera::cam() {
    return _cam.get();
}

void PlayerCamera::start() {
    if (!cam()) engine::log::error("{0}: the follow camera has no camera", where(*this));
    // Taken before any later zoom, as the size that SetToOriOrthographicSize restores.
    _oriOrthographicSize = cam() ? cam()->orthographicSize : 0;
    if (const engine::Handle<CameraEdgeSystem::CameraEdge> edges = CameraEdgeSystem::CameraEdge::current())
        edges->DetectEdge(Min, Max);
    else
        engine::log::error("{0}: the scene has no camera edge set; the camera keeps its own box",
                           where(*this));
}

PlayerCamera* PlayerCamera::onMainCamera() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject().getComponent<PlayerCamera>() : nullptr;
}

// Takes only x and y, so whatever depth the caller's position had is replaced by kDepth.
Vec3 PlayerCamera::clamped(Vec2 point) const {
    return {engine::clamp(point.x, Min.x, Max.x), engine::clamp(point.y, Min.y, Max.y), kDepth};
}

void PlayerCamera::fixedUpdate() {
    // A shake writes the position itself around its own centre, so following must pause or the two
    // would pull against each other. stopTracking ends only the following; lateUpdate still
    // clamps.
    if (stopTracking || _shaking || CameraHooks::battlingNow() || !Player) return;
    const Vec3 target = clamped(Player->transform().position().xy() + Dis);
    // With a physics step of 0.02 s, a speed of 2.5 gives t = 1 and reaches the target in one
    // step. clamp01 keeps higher speeds from overshooting.
    const float t = engine::clamp01(cameraSpeed * engine::Engine::current().time().fixedDeltaTime() * 20);
    const Vec3 current = transform().position();
    transform().setPosition(current + (target - current) * t);
}

// Clamps whatever moved the camera, timed moves and shakes included, so a move to a point outside
// the box does not hold. Min and Max must therefore fit the current zoom.
void PlayerCamera::lateUpdate() {
    if (CameraHooks::battlingNow()) return;
    transform().setPosition(clamped(transform().position().xy()));
    reportEdges();
}

// Emits on arrival only: atEdge_ remembers the last state, and a side is told again only after the
// camera has left it. In a box collapsed on one axis, both sides of that axis count as reached.
void PlayerCamera::reportEdges() {
    if (!engine::trace::active()) return;
    constexpr float kNear = 1e-3f;
    const Vec3 p = transform().position();
    const bool at[4] = {p.x <= Min.x + kNear, p.x >= Max.x - kNear, p.y >= Max.y - kNear,
                        p.y <= Min.y + kNear};
    for (int side = 0; side < 4; ++side) {
        if (at[side] && !atEdge_[side]) kCameraEdge.emit(kSides[side]);
        atEdge_[side] = at[side];
    }
}

void PlayerCamera::ImmediatelyBackToPlayerPosition() {
    if (Player) transform().setPosition(clamped(Player->transform().position().xy() + Dis));
}

// Restores the size but not the box; Min and Max stay as they were until ReDetectEdge is called.
void PlayerCamera::SetToOriOrthographicSize() {
    if (cam()) cam()->orthographicSize = _oriOrthographicSize;
}

// Stopping the routines cuts a shake off before its own ending runs, so the count, the flag and
// the position are put right here. Were _shaking left set, fixedUpdate would not follow again
// until another shake had ended.
void PlayerCamera::StopMoves() {
    stopAllRoutines();
    if (shakes_ == 0) return;
    shakes_ = 0;
    _shaking = false;
    transform().setPosition(shakeCentre_);
}

void PlayerCamera::ReDetectEdge() {
    if (const engine::Handle<CameraEdgeSystem::CameraEdge> edges = CameraEdgeSystem::CameraEdge::current())
        edges->DetectEdge(Min, Max);
}

void PlayerCamera::CameraShake(float ShakeTime, float ShakeLevel) {
    CameraShake(ShakeTime, ShakeLevel, {});
}

void PlayerCamera::CameraShake(float ShakeTime, float ShakeLevel, Vec3 moveToPos) {
    startRoutine(shake(ShakeTime, ShakeLevel, moveToPos));
}

engine::Routine PlayerCamera::shake(float shakeTime, float shakeLevel, Vec3 moveToPos) {
    auto& engine = engine::Engine::current();
    float timer = 0;
    // Only the first of overlapping shakes records the centre; a later one would read an already
    // jittered position.
    if (shakes_++ == 0) shakeCentre_ = transform().position();
    _shaking = true;
    const bool drifts = !engine::nearlyEqual(moveToPos, {});
    while (timer < shakeTime) {
        timer += engine.time().deltaTime();
        co_await engine::nextPhysicsStep();
        // The centre is shared, so two drifting shakes running together each move it, by up to 0.1
        // a step in total.
        if (drifts && timer >= 1) shakeCentre_ = engine::moveTowards(shakeCentre_, moveToPos, 0.05f);
        // A shakeLevel of 0.3 gives offsets from -0.3 to 0.3. They are added to the centre and not
        // to the current position, so they do not pile up.
        const float dx = Random::Range(0.0f, 2 * shakeLevel) - shakeLevel;
        const float dy = Random::Range(0.0f, 2 * shakeLevel) - shakeLevel;
        transform().setPosition({shakeCentre_.x + dx, shakeCentre_.y + dy, kDepth});
    }
    // An earlier shake that ends while another runs leaves the flag and the position to the last
    // one.
    if (--shakes_ == 0) {
        transform().setPosition(shakeCentre_);
        _shaking = false;
    }
}

// Interpolates by elapsed clock time instead of summing frames, and finishes by applying the exact
// target. A size going from 5 to 3 in 2 s is 4.5 after 0.5 s. Nothing cancels an earlier change of
// the same value: two running together both write it, and the later write in a frame stands.
template <class T>
engine::Routine PlayerCamera::timed(T from, T to, float reachTime, bool realTime,
                                    std::function<void(const T&)> apply) {
    // Also keeps the division by reachTime below from dividing by zero.
    if (reachTime <= 0) co_return;
    const engine::Time& clock = engine::Engine::current().time();
    auto now = [&clock, realTime] { return realTime ? clock.realtime : clock.time; };
    const double start = now();
    for (;;) {
        co_await engine::endOfFrame();
        const double elapsed = now() - start;
        if (elapsed >= reachTime) {
            apply(to);
            co_return;
        }
        apply(from + (to - from) * static_cast<float>(elapsed / reachTime));
    }
}

void PlayerCamera::MoveCameraPosition(Vec3 to, float reachTime) {
    startRoutine(MoveCameraPosition_Coroutine(to, reachTime));
}

// Not itself a coroutine: it reads the start position when called and returns the routine that
// timed makes. Time between the call and the routine's start does not refresh that position.
engine::Routine PlayerCamera::MoveCameraPosition_Coroutine(Vec3 to, float reachTime) {
    const Vec3 from = transform().position();
    // Moves are sideways and vertical only; the caller's z is ignored.
    to.z = from.z;
    return timed<Vec3>(from, to, reachTime, true, [this](const Vec3& p) { transform().setPosition(p); });
}

void PlayerCamera::ControlOrthographicSize(float to, float reachTime, bool resetEdge) {
    startRoutine(ControlOrthographicSize_Coroutine(to, reachTime, resetEdge));
}

engine::Routine PlayerCamera::ControlOrthographicSize_Coroutine(float to, float reachTime, bool resetEdge) {
    return timed<float>(cam() ? cam()->orthographicSize : 0, to, reachTime, true,
                        [this, resetEdge](const float& size) {
                            if (!cam()) return;
                            cam()->orthographicSize = size;
                            // The box depends on the view's size, so it is measured anew at each
                            // step of the zoom. Without resetEdge, zooming out keeps the old,
                            // larger box and the view can pass the edge lines.
                            if (resetEdge) ReDetectEdge();
                        });
}

// Changes only the bias; the camera itself still eases after it in fixedUpdate, so it arrives
// somewhat later than the fade ends.
void PlayerCamera::CrossFadeCameraBiasDistance(Vec2 to, float reachTime) {
    startRoutine(timed<Vec2>(Dis, to, reachTime, false, [this](const Vec2& v) { Dis = v; }));
}

void PlayerCamera::CrossFadeCameraMoveSpeed(float to, float reachTime) {
    startRoutine(
        timed<float>(cameraSpeed, to, reachTime, false, [this](const float& v) { cameraSpeed = v; }));
}

void PlayerCamera::reflect(engine::TypeBuilder<PlayerCamera>& t) {
    t.field("Player", &PlayerCamera::Player)
        .field("Max", &PlayerCamera::Max)
        .field("Min", &PlayerCamera::Min)
        .field("Dis", &PlayerCamera::Dis)
        .field("cameraSpeed", &PlayerCamera::cameraSpeed)
        .field("stopTracking", &PlayerCamera::stopTracking)
        .method("ImmediatelyBackToPlayerPosition", &PlayerCamera::ImmediatelyBackToPlayerPosition)
        .method("SetToOriOrthographicSize", &PlayerCamera::SetToOriOrthographicSize)
        .method("ReDetectEdge", &PlayerCamera::ReDetectEdge);
}

ENGINE_REGISTER_COMPONENT(PlayerCamera)
