// The vision cone: the sweep of rays, the change test, and the fan mesh.
#include "game/exploration/stealth/view_system.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "game/foundation/util/where.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The "Custom/Light" look: a warm lamplight added onto the floor (it only brightens), at most this strong at
// the guard. The vertex colours fade colour and alpha together, so the light dies out towards the end of
// the range.
constexpr engine::Color kLampLight{1.0f, 0.92f, 0.7f, 0.35f};

// The vertex alpha of a point at distance d of the apex: 1 at the guard, 0 at the end of the range.
float fade(float viewDistance, float d) {
    // At distance 1 of a range of 4 this gives 0.75; a range of 0 gives 0 instead of a division by
    // zero.
    return viewDistance > 0 ? (viewDistance - d) / viewDistance : 0;
}
}  // namespace

engine::MeshRenderer* ViewSystem::viewer() const {
    return _viewer.get();
}

engine::GameObject& ViewSystem::guardObject() const {
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject() : gameObject();
}

float ViewSystem::Distance(Vec3 Pos1, Vec3 Pos2) {
    return Vec2::distance(Pos1.xy(), Pos2.xy());
}

// Makes the object that carries the fan mesh and reserves room for the largest fan: n points
// around one apex make n - 2 triangles of three indices each.
void ViewSystem::start() {
    ViewerName = guardObject().name + "_Viewer";
    engine::GameObject* made = engine::Engine::current().createObject(ViewerName);
    ViewRange = made;
    _viewer = made->addComponent<engine::MeshRenderer>();
    engine::Mesh& mesh = _viewer->mesh;
    mesh.vertices.reserve(kPoints);
    mesh.colors.reserve(kPoints);
    mesh.triangles.reserve(3 * (kPoints - 2));
    FirstSpawn = true;
    if (OneAngleRate < 0)
        engine::log::error("{0}: the cone's angular step (OneAngleRate) is below 0; no cone is drawn",
                           where(*this));
}

void ViewSystem::onDestroy() {
    DestoryMesh();
}

// Can be called more than once: the handles are emptied, so the call from onDestroy() then finds
// nothing left to destroy. MeshSpawner() likewise returns early without its renderer.
void ViewSystem::DestoryMesh() {
    if (ViewRange) engine::Engine::current().destroy(ViewRange.get());
    ViewRange.reset();
    _viewer.reset();
}

void ViewSystem::BeginClear() {
    // Slot 0 is the apex and slot 1 the starting edge, which update() fills after the sweep; the
    // sweep's points begin at slot 2.
    PointsCount = 2;
    MonsterCenter = transform().position().xy();
    HitPoints[0] = Vec3(MonsterCenter);
    MonsterRotate = (MonsterDefaultRotate + transform().rotation()) * D2R;
    for (int i = 1; i < 20; ++i) HitPoints[i] = {};
    const Vec3 guard = guardObject().transform().position();
    // The guard's move since the last accepted position. It has to be taken before update()
    // overwrites PosDataSelect.
    PosDis = {guard.x - PosDataSelect.x, guard.y - PosDataSelect.y, 0};
    // The origin and rotation may have changed, so the remembered ray is dropped; no angle of the
    // sweep is negative.
    lastTheta_ = -1;
}

// Angles run from 0 at one edge of the cone to ViewAngleRate at the other: a 90 degree cone facing
// 90 degrees sends theta 0 to 45 and theta 90 to 135. The last ray is remembered because the sweep
// asks for the end of one step again as the start of the next. A miss gives the point at full
// range and no collider.
ViewSystem::Cast ViewSystem::cast(float theta) {
    if (theta == lastTheta_) return last_;
    const float phi = MonsterRotate - (ViewAngleRate * 0.5f - theta) * D2R;
    const Vec2 direction{std::cos(phi), std::sin(phi)};
    const engine::RaycastHit2D hit =
        engine::Physics2D::raycast(MonsterCenter, direction, ViewDistance, obsLayer);
    last_ = hit ? Cast{Vec3(hit.point), hit.collider.get()}
                : Cast{Vec3(MonsterCenter + direction * ViewDistance)};
    lastTheta_ = theta;
    return last_;
}

void ViewSystem::append(Vec3 point) {
    // The last slot is kept for the end edge.
    if (PointsCount >= kPoints - 1) {
        if (!overflowTold_)
            engine::log::warning(
                "{0}: the cone needs more than {1} points; the sweep stops adding them "
                "(a larger OneAngleRate or PerAngleCut needs fewer)",
                where(*this), kPoints);
        overflowTold_ = true;
        return;
    }
    HitPoints[PointsCount++] = point;
}

// Adds points where the outline can bend. Open space gets one about every PerAngleCut degrees:
// with a step of 1 and a cut of 10 these are 0, 10, 20 and so on. Along a collider the angles
// between its first and last ray are passed over.
void ViewSystem::sweep() {
    const float s = OneAngleRate, A = ViewAngleRate;
    float theta = 0;
    while (theta < A) {
        const Cast here = cast(theta), next = cast(theta + s);
        if (std::fmod(theta, PerAngleCut) < s && !here.collider && !next.collider) {
            append(here.point);
            theta += s;
        } else if (here.collider || next.collider) {
            append(here.point);
            // The edge of a collider lies between the two rays, so both ends are kept to draw the
            // jump in depth.
            if (here.collider != next.collider) {
                append(here.point);
                append(next.point);
                theta += s;
                continue;
            }
            // Along one collider: on to where the rays pass to another one (or to open space).
            for (int j = 2;; ++j) {
                // The collider reaches to the cone's end, whose edge point update() adds itself.
                if (theta + static_cast<float>(j) * s >= A) return;
                const Cast before = cast(theta + static_cast<float>(j - 1) * s);
                const Cast after = cast(theta + static_cast<float>(j) * s);
                // With a step of 1, from theta 10 along a wall last hit at 14: j is 5, the points
                // at 14 and 15 are added, and the sweep goes on at 16.
                if (before.collider != after.collider) {
                    append(before.point);
                    append(after.point);
                    theta += static_cast<float>(j + 1) * s;
                    break;
                }
            }
        } else {
            theta += s;
        }
    }
}

void ViewSystem::update() {
    // sweep() moves on by OneAngleRate, so a step of 0 or less would never reach the end of the
    // cone.
    if (!engine::Camera::main() || !(OneAngleRate > 0)) return;
    BeginClear();
    const Vec3 guard = guardObject().transform().position();
    const float angle = MonsterDefaultRotate + transform().rotation();
    if (FirstSpawn) {
        FirstSpawn = false;
    } else {
        engine::GameObject* shown = ViewRange.get();
        const float fromCamera = Distance(engine::Camera::main()->transform().position(), guard);
        if (fromCamera > DisplayViewDis) {
            if (shown && shown->activeSelf()) {
                shown->setActive(false);
                Spawning = false;
                return;
            }
        } else if (shown && !shown->activeSelf()) {
            shown->setActive(true);
        }
        // A turn forces a new mesh. A guard that has neither turned nor moved keeps its cone and
        // casts no rays; this is also where HaveRotate is cleared, so a guard that turns and walks
        // on gets a new mesh each frame until it rests.
        if (RotateData != angle) {
            HaveRotate = true;
        } else if (engine::nearlyEqual(PosDataSelect, guard)) {
            Spawning = false;
            HaveRotate = false;
            return;
        }
        PosDataSelect = guard;
        RotateData = angle;
    }
    {
        const engine::PhysicsQueryBatch rays;
        sweep();
        // The end edge goes into the slot that append() keeps free, and is counted after the
        // block.
        HitPoints[PointsCount] = cast(ViewAngleRate).point;
        HitPoints[1] = cast(0).point;
    }
    ++PointsCount;
    // Only the points in use are compared: the slots past them hold nothing of this fan.
    SameHitDistance = true;
    // Distances from the apex describe the fan's shape regardless of where it stands. If count,
    // rotation and all distances match the last fan, moving the drawn object by PosDis is enough;
    // one differing distance calls for a rebuild.
    for (int i = 0; i < kPoints; ++i) {
        HitObjDistance[i] = i < PointsCount ? Distance(HitPoints[i], Vec3(MonsterCenter)) : 0;
        SameHitDistance = SameHitDistance && HitObjDistance[i] == OldObjDistance[i];
        OldObjDistance[i] = HitObjDistance[i];
    }
    if (PointsCount != HitCountData || HaveRotate || !SameHitDistance)
        MeshSpawner();
    else if (ViewRange)
        ViewRange->transform().translate(PosDis);
    HitCountData = PointsCount;
}

void ViewSystem::MeshSpawner() {
    Spawning = true;
    engine::MeshRenderer* renderer = viewer();
    if (!renderer) return;
    // MonsterCenter is this object's own position, so in its local space x and y come out at 0.
    // The vertices are world points and must not be shifted a second time; this also takes back
    // the translations made since the last build.
    renderer->transform().setPosition(transform().inverseTransformPoint(Vec3(MonsterCenter)));
    engine::Mesh& mesh = renderer->mesh;
    mesh.vertices.assign(HitPoints.begin(), HitPoints.begin() + PointsCount);
    mesh.triangles.clear();
    // Five points give the triangles 0 2 1, 0 3 2 and 0 4 3, all sharing the apex.
    for (int k = 0; k <= PointsCount - 3; ++k)
        for (int index : {0, k + 2, k + 1}) mesh.triangles.push_back(index);
    mesh.colors.resize(static_cast<size_t>(PointsCount));
    mesh.colors[0] = engine::Color::white();
    for (int i = 1; i < PointsCount; ++i) {
        const float c = fade(ViewDistance, Distance(HitPoints[0], HitPoints[i]));
        mesh.colors[i] = {c, c, c, c};
    }
    renderer->color = kLampLight;
    renderer->blend = engine::MeshBlend::Additive;
    renderer->sortingOrder = ViewerSortingLayer_Int;
    renderer->sortingLayerName = ViewSortingName;
}

void ViewSystem::reflect(engine::TypeBuilder<ViewSystem>& t) {
    t.field("ViewDistance", &ViewSystem::ViewDistance)
        .field("ViewAngleRate", &ViewSystem::ViewAngleRate)
        .field("OneAngleRate", &ViewSystem::OneAngleRate)
        .field("PerAngleCut", &ViewSystem::PerAngleCut)
        .field("DisplayViewDis", &ViewSystem::DisplayViewDis)
        .field("obsLayer", &ViewSystem::obsLayer)
        .field("ViewerSortingLayer_Int", &ViewSystem::ViewerSortingLayer_Int)
        .method("DestoryMesh", &ViewSystem::DestoryMesh);
}

ENGINE_REGISTER_COMPONENT(ViewSystem)
