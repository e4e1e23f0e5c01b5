// Ray casts and point queries against the physics world, and the Physics2D entry points that game code calls.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace detail {

namespace {

// Rays longer than this gain nothing in a world of grid cells and lose precision in Box2D.
constexpr float kMaxRayLength = 1e5f;

// The mask holds one bit per layer, so a mask of 5 (bits 0 and 2) accepts layer 2: 5 >> 2 is 1.
// Shifting as unsigned brings in zeros even for a negative mask, and layer & 31 keeps the shift
// below 32, where it would be undefined; layer 33 is therefore tested as layer 1.
bool inMask(int mask, int layer) {
    return (static_cast<unsigned>(mask) >> (layer & 31)) & 1u;
}

float depthOf(const ColliderRecord* rec) {
    return rec->collider->transform().position().z;
}

// Box2D's box query offers fixtures whose bounding boxes overlap the search box, which is only a
// rough match, so TestPoint decides. A collider may own several fixtures and is kept once.
// Returning true keeps the query going, so rejected fixtures do not end it.
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    int mask;
    std::vector<ColliderRecord*> found;
    bool ReportFixture(b2Fixture* f) override {
        auto* rec = reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
        if (!rec || !inMask(mask, rec->layer) || !f->TestPoint(point)) return true;
        if (std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
        return true;
    }
};

// Gathers at most one hit per collider, the nearest. Box2D reads the returned number as an
// instruction: -1 passes over the fixture, a fraction shortens the ray to that point, and 1
// carries on at full length.
struct RayQuery : b2RayCastCallback {
    struct Hit {
        ColliderRecord* rec;
        b2Vec2 point, normal;
        float fraction;
    };
    int mask;
    bool firstOnly;
    const std::vector<ColliderRecord*>* skip;
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        auto* rec = reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
        if (!rec || !inMask(mask, rec->layer)) return -1;
        // The caller has already reported these colliders at the ray's start. Answering -1 also
        // keeps them from shortening the ray.
        if (std::find(skip->begin(), skip->end(), rec) != skip->end()) return -1;
        auto same = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.rec == rec; });
        if (same == hits.end())
            hits.push_back({rec, point, normal, fraction});
        else if (fraction < same->fraction)
            *same = {rec, point, normal, fraction};
        // Box2D reports fixtures in no particular order, so shortening the ray only drops what
        // lies beyond the current hit. If 0.8 is reported and then 0.3, both are in hits, and the
        // caller must still sort to find the nearest.
        return firstOnly ? fraction : 1;
    }
};

// The colliders containing the point, lowest z first, earlier made first on a tie.
std::vector<ColliderRecord*> containing(b2World& world, Vec2 point, int layerMask) {
    PointQuery q;
    q.point = toB2(point);
    q.mask = layerMask;
    // The box query needs an area, so the point is widened by 0.0001 on each side. This only
    // affects which candidates are offered, since each is then tested against the exact point.
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&q, box);
    std::sort(q.found.begin(), q.found.end(), [](const ColliderRecord* x, const ColliderRecord* y) {
        float zx = depthOf(x), zy = depthOf(y);
        return zx != zy ? zx < zy : x->id < y->id;
    });
    return q.found;
}

}  // namespace

// With firstOnly the containing colliders are still all gathered and sorted, because the lowest z
// is not known before that; only the result is cut to one.
std::vector<Collider2D*> PhysicsWorld::overlapPoint(Vec2 point, int layerMask, bool firstOnly) {
    std::vector<Collider2D*> out;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        log::warning("Physics2D.overlapPoint: the point ({0}, {1}) is not a number: refused", point.x,
                     point.y);
        return out;
    }
    sync();
    for (ColliderRecord* rec : containing(world_, point, layerMask)) {
        out.push_back(rec->collider);
        if (firstOnly) break;
    }
    return out;
}

// Works in two stages: colliders around the origin come first at distance 0, then Box2D casts the
// ray for the rest, sorted by distance. With firstOnly, a collider around the origin ends the
// search before any ray is cast.
std::vector<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                bool firstOnly) {
    std::vector<RaycastHit2D> out;
    // An infinite distance is accepted, as only NaN is refused there, and is later limited to
    // kMaxRayLength. Origin and direction must be finite.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance)) {
        log::warning("Physics2D.raycast: the ray from ({0}, {1}) along ({2}, {3}) is not a number: refused",
                     origin.x, origin.y, direction.x, direction.y);
        return out;
    }
    sync();
    float length = direction.magnitude();
    // Only the heading of direction matters: (3, 4) has length 5 and becomes (0.6, 0.8). A
    // direction no longer than 1e-6 cannot be normalized, so it becomes zero with a reach of 0,
    // and the call acts as a point query at the origin.
    Vec2 dir = length > 1e-6f ? direction / length : Vec2{};
    float reach = distance > 0 && length > 1e-6f ? std::min(distance, kMaxRayLength) : 0.f;

    // Colliders that contain the origin are hit where the ray starts.
    std::vector<ColliderRecord*> inside = containing(world_, origin, layerMask);
    for (ColliderRecord* rec : inside) {
        // There is no surface crossing to take a normal from, so the normal points back along the
        // ray; it is zero when the direction was.
        out.push_back({rec->collider, origin, -dir, 0, 0});
        if (firstOnly) return out;
    }
    // Box2D asserts that a ray has some length, so a ray without reach must stop here.
    if (reach <= 0) return out;

    RayQuery ray;
    ray.mask = layerMask;
    ray.firstOnly = firstOnly;
    ray.skip = &inside;
    world_.RayCast(&ray, toB2(origin), toB2(origin + dir * reach));
    // Hits at the same fraction fall back to z and then id, so the order does not depend on the
    // order in which Box2D visited the fixtures.
    std::sort(ray.hits.begin(), ray.hits.end(), [](const RayQuery::Hit& x, const RayQuery::Hit& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        float zx = depthOf(x.rec), zy = depthOf(y.rec);
        return zx != zy ? zx < zy : x.rec->id < y.rec->id;
    });
    if (firstOnly && ray.hits.size() > 1) ray.hits.resize(1);
    // The fraction is relative to the limited reach, not to the distance asked for: with a reach
    // of 20, a fraction of 0.25 gives a distance of 5.
    for (auto& h : ray.hits)
        out.push_back({h.rec->collider, fromB2(h.point), fromB2(h.normal), h.fraction * reach, h.fraction});
    return out;
}

}  // namespace detail

// The world is looked up once and kept, so the destructor closes the batch on the same world that
// was opened here. Without a world both ends do nothing.
PhysicsQueryBatch::PhysicsQueryBatch() : world_(detail::physicsWorld()) {
    if (world_) world_->openQueryBatch();
}

PhysicsQueryBatch::~PhysicsQueryBatch() {
    if (world_) world_->closeQueryBatch();
}

// A default RaycastHit2D stands for both no hit and no physics world, so callers cannot tell the
// two apart.
RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto* world = detail::physicsWorld();
    if (!world) return {};
    auto hits = world->raycast(origin, direction, distance, layerMask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto* world = detail::physicsWorld();
    return world ? world->raycast(origin, direction, distance, layerMask, false)
                 : std::vector<RaycastHit2D>{};
}

Collider2D* Physics2D::overlapPoint(Vec2 point, int layerMask) {
    auto* world = detail::physicsWorld();
    if (!world) return nullptr;
    auto found = world->overlapPoint(point, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 point, int layerMask) {
    auto* world = detail::physicsWorld();
    return world ? world->overlapPoint(point, layerMask, false) : std::vector<Collider2D*>{};
}

// Without a world this answers with a fixed default of 9.81 downwards.
Vec2 Physics2D::gravity() {
    auto* world = detail::physicsWorld();
    return world ? detail::fromB2(world->box2d().GetGravity()) : Vec2{0, -9.81f};
}

// The value lives in the Box2D world alone. Set without a world, it is dropped, and gravity()
// keeps giving its default.
void Physics2D::setGravity(Vec2 g) {
    if (auto* world = detail::physicsWorld()) world->box2d().SetGravity(detail::toB2(g));
}

// The world stores whether two layers collide, the opposite of ignoring, hence the negation here
// and in getIgnoreLayerCollision.
void Physics2D::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (auto* world = detail::physicsWorld()) world->setLayerCollision(layerA, layerB, !ignore);
}

bool Physics2D::getIgnoreLayerCollision(int layerA, int layerB) {
    auto* world = detail::physicsWorld();
    return world && !world->layersCollide(layerA, layerB);
}

}  // namespace engine
