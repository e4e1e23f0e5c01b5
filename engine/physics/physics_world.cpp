// The physics world: keeps Box2D in step with the scene's bodies and colliders, steps it, tells which
// contacts begin, last and end, and delivers their messages.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rope.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace engine::detail {

namespace {

// Box2D welds points closer than this and asserts on what collapses, so smaller shapes are refused.
constexpr float kMinExtent = b2_linearSlop;

// The default branch makes a body dynamic for every value other than Kinematic and Static.
b2BodyType typeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// FixtureBuilder stores the record's address in each fixture it creates. The records are held by
// unique_ptr, so the address stays good when colliders_ is reordered.
ColliderRecord* recordOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Positive for a counter-clockwise outline, negative for a clockwise one. The square (0,0), (1,0),
// (1,1), (0,1) sums 0 + 1 + 1 + 0 = 2, which halves to an area of 1.
float signedArea(const std::vector<Vec2>& pts) {
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) area += cross(pts[i], pts[(i + 1) % pts.size()]);
    return area / 2;
}

// Drops points that Box2D would weld to their neighbour, and (for an outline) points on a straight line.
std::vector<Vec2> cleanOutline(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (Vec2 p : in)
        if (pts.empty() || Vec2::distance(p, pts.back()) >= kMinExtent) pts.push_back(p);
    while (pts.size() > 1 && Vec2::distance(pts.front(), pts.back()) < kMinExtent) pts.pop_back();
    // After an erase the index stays, because the next point has moved into this place and has a
    // new neighbour. In (0,0), (1,0), (2,0), (2,2) the point (1,0) gives a cross product of 0 and
    // goes. The loop ends once fewer than three points are left.
    for (size_t i = 0; pts.size() >= 3 && i < pts.size();) {
        Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
        if (std::fabs(cross(b - a, c - b)) < 1e-7f)
            pts.erase(pts.begin() + i);
        else
            ++i;
    }
    return pts;
}

// Each corner must turn strictly left. In (0,0), (2,0), (1,0.5), (0,2) the corner at (1,0.5) gives
// -1 * 1.5 - 0.5 * -1 = -1, so that outline has to be split.
bool convex(const std::vector<Vec2>& pts) {  // counter-clockwise
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()], c = pts[(i + 2) % pts.size()];
        if (cross(b - a, c - b) <= 0) return false;
    }
    return true;
}

// The triangle must be counter-clockwise. Points on its border count as inside, so a vertex that
// merely touches an ear still blocks it in triangulate.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Splits a counter-clockwise outline into triangles by clipping ears. An outline that crosses itself runs
// out of ears: what was clipped until then is kept.
std::vector<std::array<Vec2, 3>> triangulate(const std::vector<Vec2>& outline) {
    std::vector<Vec2> pts = outline;
    std::vector<std::array<Vec2, 3>> out;
    // Each pass clips one ear and so removes one point: six points give three clipped ears plus
    // the last triangle, four in all.
    while (pts.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < pts.size() && !clipped; ++i) {
            size_t ia = (i + pts.size() - 1) % pts.size(), ic = (i + 1) % pts.size();
            Vec2 a = pts[ia], b = pts[i], c = pts[ic];
            // A corner that turns right or runs straight has its triangle outside the outline or
            // without area, so it cannot be an ear.
            if (cross(b - a, c - b) <= 0) continue;
            bool blocked = false;
            for (size_t j = 0; j < pts.size() && !blocked; ++j)
                blocked = j != ia && j != i && j != ic && inTriangle(pts[j], a, b, c);
            if (blocked) continue;
            out.push_back({a, b, c});
            pts.erase(pts.begin() + i);
            clipped = true;
        }
        // Without this exit an outline with no ear left would loop forever, since nothing shortens
        // pts any more.
        if (!clipped) return out;
    }
    // The last three points get the same turn test as an ear, because they may lie on a line or
    // run clockwise.
    if (pts.size() == 3 && cross(pts[1] - pts[0], pts[2] - pts[1]) > 0)
        out.push_back({pts[0], pts[1], pts[2]});
    return out;
}

// The collider's object's frame as seen from its body's object, scale included: the body's world scale
// times the local transforms from the body's object down to the collider's. Built from local values only,
// so it stays bit-identical while nothing changes (a rotating body does not rebuild its shapes).
Affine2 relativeTransform(const Transform& colliderT, const Transform& bodyT) {
    // Most objects stand unturned: their frames need no trigonometry.
    auto frame = [](Vec3 t, float degrees, Vec3 s) {
        return degrees == 0 ? Affine2{s.x, 0, 0, s.y, t.x, t.y, s.z, t.z} : Affine2::trs(t, degrees, s);
    };
    Affine2 local;
    // Walks upwards, putting each parent's frame on the left, so the collider's own frame is
    // applied to a point first. When the collider sits on the body's own object the loop ends at
    // once and only the world scale remains.
    for (const Transform* t = &colliderT; t && t != &bodyT; t = t->parent())
        local = frame(t->localPosition(), t->localRotation(), t->localScale()) * local;
    return frame({}, 0, bodyT.lossyScale()) * local;
}

// Fills out afresh from the component's current values. The caller hands in a record's scratch,
// which may hold an earlier shape, so the fields that only some kinds use are reset first;
// leftovers would otherwise make sameAs report a change.
void shapeParams(const Collider2D& c, const Transform& bodyT, ShapeParams& out) {
    out.kind = c.shape();
    out.trigger = c.isTrigger;
    out.relative = relativeTransform(c.transform(), bodyT);
    out.offset = c.offset;
    out.size = {};
    out.radius = 0;
    out.points.clear();
    switch (out.kind) {
        case Collider2D::Shape::Box:
            out.size = static_cast<const BoxCollider2D&>(c).size;
            break;
        case Collider2D::Shape::Circle:
            out.radius = static_cast<const CircleCollider2D&>(c).radius;
            break;
        case Collider2D::Shape::Polygon:
            out.points = static_cast<const PolygonCollider2D&>(c).points;
            break;
        case Collider2D::Shape::Edge:
            out.points = static_cast<const EdgeCollider2D&>(c).points;
            break;
    }
}

// Builds one collider's fixtures on its body from its shape: a box, a circle, a polygon (split into
// convex pieces when it must be) or a chain of edges. A shape that cannot stand in the world (no size, a
// coordinate that is not a number) is left out with a warning.
class FixtureBuilder {
  public:
    // Reads rec.applied by reference, so that must hold the wanted shape before the builder is
    // made. Triggers get density 0 and add no mass; solid fixtures get density 1, which applyMass
    // relies on when it scales. The two hypot values are the lengths of the frame's axes, so a
    // mirrored scale of -2 still counts as 2.
    explicit FixtureBuilder(ColliderRecord& rec) : rec_(rec), p_(rec.applied) {
        def_.isSensor = p_.trigger;
        def_.density = def_.isSensor ? 0.f : 1.f;
        def_.friction = 0.4f;
        def_.restitution = 0;
        def_.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
        sx_ = std::hypot(p_.relative.a, p_.relative.b);
        sy_ = std::hypot(p_.relative.c, p_.relative.d);
    }

    void build() {
        switch (p_.kind) {
            case Collider2D::Shape::Box:
                box();
                break;
            case Collider2D::Shape::Circle:
                circle();
                break;
            case Collider2D::Shape::Polygon:
                polygon();
                break;
            case Collider2D::Shape::Edge:
                edges();
                break;
        }
    }

  private:
    // The offset is added before the transform, so it is scaled and turned with the collider: an
    // offset of 1 under a scale of 3 lands 3 units away.
    Vec2 toBody(Vec2 v) const { return p_.relative.point(Vec3(v + p_.offset)).xy(); }
    std::vector<Vec2> pointsInBody() const {
        std::vector<Vec2> pts;
        pts.reserve(p_.points.size());
        for (Vec2 v : p_.points) pts.push_back(toBody(v));
        return pts;
    }
    void refuse(const char* why) const {
        const Collider2D& c = *rec_.collider;
        log::warning("{0} on \"{1}\" {2}: it is left out of the physics world", c.typeName(), c.name(), why);
    }
    // CreateFixture clones the shape, so callers may pass one from their stack. The fixture is
    // also listed in the record, which is how destroyFixtures finds it later.
    void add(const b2Shape& shape) {
        def_.shape = &shape;
        rec_.fixtures.push_back(rec_.body->CreateFixture(&def_));
    }
    // The points must be convex and n at most b2_maxPolygonVertices, the size of the local array.
    // Set builds the hull itself, so the corners of a mirrored box may arrive clockwise.
    void addPolygon(const Vec2* pts, int n) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < n; ++i) v[i] = toB2(pts[i]);
        b2PolygonShape shape;
        shape.Set(v, n);
        add(shape);
    }

    void box() {
        const Vec2 half{p_.size.x / 2, p_.size.y / 2};
        // The test is written as a negated >= so that a NaN size, for which every such comparison
        // is false, is refused as well.
        if (!(std::fabs(p_.size.x) * sx_ >= kMinExtent && std::fabs(p_.size.y) * sy_ >= kMinExtent))
            return refuse("has a zero size");
        Vec2 corners[4] = {toBody({-half.x, -half.y}), toBody({half.x, -half.y}), toBody({half.x, half.y}),
                           toBody({-half.x, half.y})};
        if (!std::all_of(corners, corners + 4, finite)) return refuse("has a position that is not a number");
        addPolygon(corners, 4);
    }

    void circle() {
        // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under
        // a scale of (2, 3) becomes 1.5. A negative radius counts by its absolute value.
        const float radius = std::fabs(p_.radius) * std::max(sx_, sy_);
        const Vec2 centre = toBody({0, 0});
        if (!(radius >= kMinExtent)) return refuse("has a zero radius");
        if (!finite(centre)) return refuse("has a position that is not a number");
        b2CircleShape shape;
        shape.m_p = toB2(centre);
        shape.m_radius = radius;
        add(shape);
    }

    // The order matters: points must be finite before distances are measured, cleaned before the
    // area is judged, and counter-clockwise before convex and triangulate, which both rely on that
    // winding.
    void polygon() {
        std::vector<Vec2> raw = pointsInBody();
        if (!std::all_of(raw.begin(), raw.end(), finite)) return refuse("has a point that is not a number");
        std::vector<Vec2> pts = cleanOutline(raw);
        const float area = pts.size() >= 3 ? signedArea(pts) : 0;
        if (!(std::fabs(area) >= kMinExtent * kMinExtent)) return refuse("has no area");
        if (area < 0) std::reverse(pts.begin(), pts.end());
        // One fixture is enough only if Box2D can hold the outline whole. A convex outline with
        // more than b2_maxPolygonVertices points is split into triangles too.
        if (convex(pts) && pts.size() <= b2_maxPolygonVertices)
            return addPolygon(pts.data(), int(pts.size()));
        auto triangles = triangulate(pts);
        // Clipping can leave slivers even when the whole outline is large enough. They are dropped
        // by area, since half the cross product of two sides is the triangle's area.
        std::erase_if(triangles, [](const std::array<Vec2, 3>& t) {
            return cross(t[1] - t[0], t[2] - t[1]) / 2 < kMinExtent * kMinExtent;
        });
        if (triangles.empty()) refuse("is not a simple outline");
        for (auto& t : triangles) addPolygon(t.data(), 3);
    }

    // Makes one two-sided edge per neighbouring pair of points, so four points give three edges
    // and the chain is not closed. A segment that is too short or not finite is skipped alone; the
    // collider is refused only when no edge at all came out.
    void edges() {
        std::vector<Vec2> pts = pointsInBody();
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            if (!(Vec2::distance(pts[i], pts[i + 1]) >= kMinExtent) || !finite(pts[i]) || !finite(pts[i + 1]))
                continue;
            b2EdgeShape shape;
            shape.SetTwoSided(toB2(pts[i]), toB2(pts[i + 1]));
            add(shape);
        }
        if (rec_.fixtures.empty()) refuse("has no length");
    }

    ColliderRecord& rec_;
    const ShapeParams& p_;
    b2FixtureDef def_;
    float sx_ = 1, sy_ = 1;
};

// The table is indexed by the enum values, so its rows must follow the order of ContactKind and
// its columns that of ContactPhase.
const char* hookName(ContactPhase phase, ContactKind kind) {
    static const char* names[2][3] = {{"onTriggerEnter2D", "onTriggerStay2D", "onTriggerExit2D"},
                                      {"onCollisionEnter2D", "onCollisionStay2D", "onCollisionExit2D"}};
    return names[int(kind)][int(phase)];
}

// One side of a contact message: the receiving collider's object, then its body's object when that is
// another one.
void sendSide(ContactPhase phase, ContactKind kind, Collider2D& self, Collider2D& other,
              const Handle<Collider2D>& otherHandle, const std::vector<ContactPoint2D>* points,
              Vec2 relativeVelocity, bool flip, const Scene* quiet) {
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    Rigidbody2D* selfBody = PhysicsWorld::bodyOf(self);
    if (selfBody && &selfBody->gameObject() != receivers[0]) receivers[1] = &selfBody->gameObject();
    // Built from the receiver's point of view: collider, rigidbody and gameObject describe the
    // other side, and the fields starting with "other" describe the receiver. With flip set, the
    // velocity and the normals are negated, so both sides can be served from the one set of values
    // stored in the pair's order.
    Collision2D collision;
    if (kind == ContactKind::Collision) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = PhysicsWorld::bodyOf(other);
        collision.otherRigidbody = selfBody;
        collision.gameObject = &other.gameObject();
        collision.relativeVelocity = flip ? -relativeVelocity : relativeVelocity;
        if (points && phase != ContactPhase::Exit)
            for (ContactPoint2D p : *points)
                collision.contacts.push_back({p.point, flip ? -p.normal : p.normal});
    }
    for (GameObject* receiver : receivers) {
        // Objects of the quiet scene get no message; sceneUnloading uses this so that only objects
        // outside the scene being unloaded hear of the exits.
        if (!receiver || (quiet && receiver->scene() == quiet)) continue;
        sendToComponents(receiver, hookName(phase, kind), [&](Component& c) {
            // An earlier component's callback may have destroyed the other collider. The handle is
            // asked before each call because the plain reference cannot show that.
            if (!otherHandle) return;
            if (kind == ContactKind::Trigger) {
                if (phase == ContactPhase::Enter)
                    c.onTriggerEnter2D(other);
                else if (phase == ContactPhase::Stay)
                    c.onTriggerStay2D(other);
                else
                    c.onTriggerExit2D(other);
            } else {
                if (phase == ContactPhase::Enter)
                    c.onCollisionEnter2D(collision);
                else if (phase == ContactPhase::Stay)
                    c.onCollisionStay2D(collision);
                else
                    c.onCollisionExit2D(collision);
            }
        });
    }
}

// Layer pairs that data/project.json keeps apart, read once per run.
const std::vector<std::pair<int, int>>& projectIgnores() {
    static const auto pairs = readPhysicsIgnore((files::dataPath() / "project.json").string());
    return pairs;
}

}  // namespace

namespace {
// The world of the current engine: every query asks for it, so the last answer is kept rather than looked up
// among the engine's systems each time. It is forgotten whenever a world is made or goes, and is only good
// for the engine it was found for (engines nest: a test may run one inside another).
const ObjectHost* cachedHost = nullptr;
PhysicsWorld* cachedWorld = nullptr;
}  // namespace

// Returns null when there is no current host or its engine has no physics system. That second null
// is cached like a found world and stays until the host changes or a world is made or destroyed.
PhysicsWorld* physicsWorld() {
    const ObjectHost* host = ObjectHost::current();
    if (!host) return nullptr;
    if (host != cachedHost) {
        auto* system = Engine::current().system<PhysicsSystem>();
        cachedWorld = system ? &system->world() : nullptr;
        cachedHost = host;
    }
    return cachedWorld;
}

// The nearest body wins, starting with the collider's own object. Bodies that are disabled or
// inactive are passed over, so the collider then belongs to the next active body above it.
Rigidbody2D* findBody(const Collider2D& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->alive() && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

// A collider with a record answers from the owner found at its last sync, which spares the walk up
// the hierarchy. One that is not in the world is looked up afresh.
Rigidbody2D* PhysicsWorld::bodyOf(const Collider2D& c) {
    if (!c.record_) return findBody(c);
    return c.record_->owner ? c.record_->owner->handle.get() : nullptr;
}

PhysicsWorld::PhysicsWorld(PhysicsSystem& system) : system_(system), world_(b2Vec2(0, -9.81f)) {
    world_.SetContactFilter(this);
    world_.SetDestructionListener(this);
    // A sleeping body misses triggers that static or kinematic colliders teleport onto it.
    world_.SetAllowSleeping(false);
    // Bodies collide discretely, checked once per step: a very fast body may pass through a thin one, as
    // the game's scenes were laid out to expect (and sweeping every body costs more than the rest of a step).
    world_.SetContinuousPhysics(false);
    // All bits set means that every layer meets every other; the project's pairs are then taken
    // out one by one.
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
    for (auto [a, b] : projectIgnores()) setLayerCollision(a, b, false);
    cachedHost = nullptr;
}

// The components can outlive the world, so their back pointers are cleared here. Those already
// gone give a null handle and are skipped.
PhysicsWorld::~PhysicsWorld() {
    cachedHost = nullptr;
    for (auto& r : colliders_)
        if (Collider2D* c = r->handle.get()) c->record_ = nullptr;
    for (auto& r : bodies_)
        if (Rigidbody2D* rb = r->handle.get()) rb->record_ = nullptr;
}

// ---- Membership ------------------------------------------------------------------------------------------

BodyRecord* PhysicsWorld::bodyRecord(Rigidbody2D& rb) {
    // Makes the record on first demand, so a collider can pull its body in before the body itself
    // is added. Callers must expect null for an inactive body that has no record.
    if (rb.record_) return rb.record_;
    if (!rb.isActiveAndEnabled()) return nullptr;
    auto rec = std::make_unique<BodyRecord>();
    rec->handle = &rb;
    rec->rb = &rb;
    rec->index = bodies_.size();
    Vec3 p = rb.transform().position();
    float r = rb.transform().rotation();
    b2BodyDef def;
    def.type = typeOf(rb.bodyType);
    def.position = toB2(p.xy());
    def.angle = r * kDeg2Rad;
    def.linearDamping = std::max(0.f, rb.linearDrag);
    def.angularDamping = std::max(0.f, rb.angularDrag);
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = world_.CreateBody(&def);
    rec->type = rb.bodyType;
    rec->linearDrag = rb.linearDrag;
    rec->angularDrag = rb.angularDrag;
    rec->gravityScale = rb.gravityScale;
    rec->freezeRotation = rb.freezeRotation;
    // Two poses are remembered: the synced one in the Transform's units and the written one as
    // Box2D holds it. Comparing each side with its own copy keeps rounding between degrees and
    // radians from looking like a move.
    rec->syncedPosition = p.xy();
    rec->syncedRotation = r;
    rec->writtenPosition = def.position;
    rec->writtenAngle = def.angle;
    rb.record_ = rec.get();
    bodies_.push_back(std::move(rec));
    // A new body may be nearer to some colliders than their present owner. Raising the generation
    // makes resolveOwner search again for each of them.
    ++bodyGeneration_;
    applyMass(*rb.record_);
    return rb.record_;
}

// Hands out the body only after syncBody has applied pending changes to the component and its
// Transform.
BodyRecord* PhysicsWorld::liveBody(Rigidbody2D& rb) {
    BodyRecord* rec = bodyRecord(rb);
    if (rec) syncBody(*rec);
    return rec;
}

void PhysicsWorld::addBody(Rigidbody2D& rb) {
    bodyRecord(rb);
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    if (rb.record_) dropBody(*rb.record_);
}

// Colliders are detached first, while the body that holds their fixtures still exists. Left
// without body and owner, they find a new one in the next syncCollider.
void PhysicsWorld::dropBody(BodyRecord& rec) {
    for (auto& c : colliders_)
        if (c->owner == &rec) {
            destroyFixtures(*c);
            c->owner = nullptr;
            c->body = nullptr;
            c->built = false;
        }
    world_.DestroyBody(rec.body);  // its joints go too (SayGoodbye tells their ropes)
    if (Rigidbody2D* rb = rec.handle.get()) rb->record_ = nullptr;
    // Swaps the record with the last one to remove it without shifting the rest. The moved record
    // must learn its new index, and rec is freed by pop_back, so nothing may use it after that.
    // When it is the last already, the swap changes nothing.
    size_t i = rec.index;
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
    ++bodyGeneration_;
}

void PhysicsWorld::addCollider(Collider2D& collider) {
    // Adding twice or adding an inactive collider does nothing. Only the record is made here; the
    // body and the fixtures follow in syncCollider.
    if (collider.record_ || !collider.isActiveAndEnabled()) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->handle = &collider;
    rec->collider = &collider;
    rec->id = nextId_++;
    rec->index = colliders_.size();
    rec->layer = collider.gameObject().layer;
    collider.record_ = rec.get();
    colliders_.push_back(std::move(rec));
}

// The exits are gathered first and sent when the record is gone, because their callbacks run game
// code that may add or remove colliders in turn.
void PhysicsWorld::removeCollider(Collider2D& collider) {
    if (!collider.record_) return;
    std::vector<PendingExit> exits;
    dropCollider(*collider.record_, &exits);
    deliverExits(exits, nullptr);
}

void PhysicsWorld::dropCollider(ColliderRecord& rec, std::vector<PendingExit>* exits) {
    // Messages still queued for it: enters and stays are void, an exit goes out now while the collider lives.
    for (auto& e : events_)
        if (!e.dead && (e.key.a == rec.id || e.key.b == rec.id)) {
            // The pair of a queued exit was already erased in collectContacts, so the loop over
            // pairs_ below cannot report the same exit a second time.
            if (e.phase == ContactPhase::Exit && exits) exits->push_back({e.a, e.b, e.key.kind});
            e.dead = true;
        }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.a != &rec && p.b != &rec) {
            ++it;
            continue;
        }
        // Only a pair whose enter message has gone out gets an exit. If the enter was still
        // queued, it was marked dead above and the receivers hear of neither.
        if (exits && p.announced) exits->push_back({p.a->handle, p.b->handle, it->first.kind});
        it = pairs_.erase(it);
    }
    destroyFixtures(rec);
    // Only a body made for this collider alone is destroyed; an owner's body carries other
    // fixtures and belongs to its BodyRecord.
    if (rec.ownBody) world_.DestroyBody(rec.body);
    if (Collider2D* c = rec.handle.get()) c->record_ = nullptr;
    size_t i = rec.index;
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
}

void PhysicsWorld::addRope(Rope& rope) {
    ropes_.emplace_back(&rope);
}

void PhysicsWorld::removeRope(Rope& rope) {
    // Also clears out handles whose rope no longer exists.
    std::erase_if(ropes_, [&](const Handle<Rope>& h) { return !h || h.get() == &rope; });
}

void PhysicsWorld::sceneUnloading(Scene& scene) {
    std::vector<PendingExit> exits;
    // The index stays after a drop, because the last record has been swapped into this place and
    // must be checked too. Colliders whose component is gone pass no exit list, as there is nobody
    // left to name in the message.
    for (size_t i = 0; i < colliders_.size();) {
        Collider2D* c = colliders_[i]->handle.get();
        if (!c || c->gameObject().scene() == &scene)
            dropCollider(*colliders_[i], c ? &exits : nullptr);
        else
            ++i;
    }
    for (size_t i = 0; i < bodies_.size();) {
        Rigidbody2D* rb = bodies_[i]->handle.get();
        if (!rb || rb->gameObject().scene() == &scene)
            dropBody(*bodies_[i]);
        else
            ++i;
    }
    // Forgetting the scene lets adoptNewScenes take it in again if a scene is later loaded at the
    // same address.
    std::erase(knownScenes_, &scene);
    deliverExits(exits, &scene);
}

void PhysicsWorld::adoptNewScenes() {
    for (Scene* scene : system_.engine().scenes().loadedScenes()) {
        if (std::find(knownScenes_.begin(), knownScenes_.end(), scene) != knownScenes_.end()) continue;
        knownScenes_.push_back(scene);
        // A scene's colliders count from the moment it is loaded, before their objects wake (so a query in
        // an Awake finds the whole scene).
        for (GameObject* o : scene->objects()) {
            if (!o->activeInHierarchy() || o->destroyed()) continue;
            for (auto& c : o->components())
                if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->enabled())
                    addCollider(*collider);
        }
    }
}

// ---- Keeping Box2D in step --------------------------------------------------------------------------------

void PhysicsWorld::openQueryBatch() {
    // Batches nest by counting, and only the outermost one syncs. The flag is set after sync,
    // which would otherwise return at once. While it is set, further sync calls do nothing, so
    // changes made inside the batch are not seen until it closes.
    if (queryBatches_++ == 0) {
        sync();
        batchSynced_ = true;
    }
}

// Each call must match one openQueryBatch; the flag falls only with the outermost one.
void PhysicsWorld::closeQueryBatch() {
    if (--queryBatches_ == 0) batchSynced_ = false;
}

void PhysicsWorld::sync() {
    if (batchSynced_) return;
    adoptNewScenes();
    // Members that left without telling (freed before they ever woke, or switched off before waking).
    std::vector<PendingExit> exits;
    for (size_t i = 0; i < bodies_.size();) {
        Rigidbody2D* rb = bodies_[i]->handle.get();
        if (!rb || !rb->isActiveAndEnabled())
            dropBody(*bodies_[i]);
        else
            ++i;
    }
    for (size_t i = 0; i < colliders_.size();) {
        Collider2D* c = colliders_[i]->handle.get();
        if (!c || !c->isActiveAndEnabled())
            dropCollider(*colliders_[i], c ? &exits : nullptr);
        else
            ++i;
    }
    // Colliders come before bodies: syncCollider may create bodies and mark masses dirty, and
    // syncBody then computes each mass once from the final fixtures.
    for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i]);
    for (size_t i = 0; i < bodies_.size(); ++i) syncBody(*bodies_[i]);
    // Sent last, when every record is settled, since the callbacks may call back into this world.
    deliverExits(exits, nullptr);
}

// Reuses the known owner while no body has come or gone and the chain of ancestors is the same.
// For a collider under A under B the chain holds three transforms, so moving A below another
// parent is noticed.
BodyRecord* PhysicsWorld::resolveOwner(ColliderRecord& rec) {
    bool same = rec.bodyGeneration == bodyGeneration_;
    const Transform* t = &rec.collider->transform();
    for (size_t i = 0; same && i < rec.chain.size(); ++i, t = t ? t->parent() : nullptr)
        same = rec.chain[i] == t;
    // A transform left over here means that the object has gained ancestors since the chain was
    // stored, or that there was no chain yet.
    if (same && !t) return rec.owner;
    rec.chain.clear();
    for (t = &rec.collider->transform(); t; t = t->parent()) rec.chain.push_back(t);
    Rigidbody2D* rb = findBody(*rec.collider);
    BodyRecord* owner = rb ? bodyRecord(*rb) : nullptr;
    // Stored after bodyRecord, which may itself raise the generation by creating the body; an
    // earlier copy would be stale at once.
    rec.bodyGeneration = bodyGeneration_;
    return owner;
}

void PhysicsWorld::syncCollider(ColliderRecord& rec) {
    Collider2D& c = *rec.collider;
    BodyRecord* owner = resolveOwner(rec);
    if (owner != rec.owner || !rec.body) {
        // Must run before owner and body are replaced, because the old fixtures have to be
        // destroyed on the body that holds them.
        destroyFixtures(rec);
        if (rec.owner) rec.owner->massDirty = true;
        if (owner && rec.ownBody) {
            world_.DestroyBody(rec.body);
            rec.ownBody = false;
        }
        if (owner) {
            rec.body = owner->body;
        } else if (!rec.ownBody) {
            // A collider without a Rigidbody2D gets a body of its own, static by the default of
            // b2BodyDef, which follows the collider's Transform.
            b2BodyDef def;
            rec.syncedPosition = c.transform().position().xy();
            rec.syncedRotation = c.transform().rotation();
            def.position = toB2(rec.syncedPosition);
            def.angle = rec.syncedRotation * kDeg2Rad;
            rec.body = world_.CreateBody(&def);
            rec.ownBody = true;
        }
        rec.owner = owner;
        rec.built = false;
    }
    if (rec.ownBody) {
        Vec2 p = c.transform().position().xy();
        float r = c.transform().rotation();
        // A pose that is not finite is ignored, and the body stays at the last good one.
        if ((p != rec.syncedPosition || r != rec.syncedRotation) && finite(p) && std::isfinite(r)) {
            rec.body->SetTransform(toB2(p), r * kDeg2Rad);
            rec.syncedPosition = p;
            rec.syncedRotation = r;
        }
    }
    int layer = c.gameObject().layer;
    bool relayered = layer != rec.layer;
    rec.layer = layer;
    // For a collider on its own body, position and rotation are already in that body, so its shape
    // carries only the world scale.
    const Transform& bodyT = owner ? owner->rb->transform() : c.transform();
    shapeParams(c, bodyT, rec.scratch);
    if (!rec.built || !rec.scratch.sameAs(rec.applied)) {
        // The swap makes the new values the applied ones and leaves the old buffers in scratch for
        // reuse. It must come before rebuildFixtures, whose builder reads applied.
        std::swap(rec.applied, rec.scratch);
        rebuildFixtures(rec);
        rec.built = true;
    } else if (relayered) {
        // Box2D asks the filter when it pairs fixtures, so a new layer takes effect on existing
        // ones only after Refilter. A rebuild needs no such call, as its fixtures are new.
        for (b2Fixture* f : rec.fixtures) f->Refilter();
    }
}

void PhysicsWorld::destroyFixtures(ColliderRecord& rec) {
    for (b2Fixture* f : rec.fixtures) rec.body->DestroyFixture(f);
    if (!rec.fixtures.empty() && rec.owner) rec.owner->massDirty = true;
    rec.fixtures.clear();
}

void PhysicsWorld::rebuildFixtures(ColliderRecord& rec) {
    destroyFixtures(rec);
    FixtureBuilder(rec).build();
    if (rec.owner) rec.owner->massDirty = true;
}

// Compares bits rather than values. A NaN then equals itself, so a refused shape is not rebuilt,
// with its warning, at every sync; 0 and -0 count as different, which costs just one rebuild.
bool ShapeParams::sameAs(const ShapeParams& o) const {
    auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    auto sameVec = [&](Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); };
    const Affine2 &r = relative, &q = o.relative;
    return kind == o.kind && trigger == o.trigger && same(r.a, q.a) && same(r.b, q.b) && same(r.c, q.c) &&
           same(r.d, q.d) && same(r.tx, q.tx) && same(r.ty, q.ty) && sameVec(offset, o.offset) &&
           sameVec(size, o.size) && same(radius, o.radius) &&
           std::equal(points.begin(), points.end(), o.points.begin(), o.points.end(), sameVec);
}

void PhysicsWorld::applyMass(BodyRecord& rec) {
    rec.mass = rec.rb->mass;
    rec.massDirty = false;
    // Only dynamic bodies use the mass. When the type changes later, syncBody marks the mass dirty
    // and this runs again.
    if (rec.body->GetType() != b2_dynamicBody) return;
    // The solid fixtures have density 1; scaling their mass data to the body's mass keeps the centre and
    // the shape of the inertia.
    rec.body->ResetMassData();
    b2MassData md;
    rec.body->GetMassData(&md);
    // A mass that is not finite becomes 1, and zero or a negative one becomes 0.0001.
    float mass = std::isfinite(rec.mass) ? std::max(rec.mass, 1e-4f) : 1.f;
    bool solid = false;
    for (b2Fixture* f = rec.body->GetFixtureList(); f && !solid; f = f->GetNext()) solid = !f->IsSensor();
    if (solid && md.mass > 0) {
        // A solid 2 by 1 box has a mass of 2 at density 1; for a body mass of 10 its inertia is
        // multiplied by 5. A body with no solid fixture goes to the other branch and gets its
        // centre at the origin and no inertia.
        md.I *= mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    rec.body->SetMassData(&md);
}

void PhysicsWorld::syncBody(BodyRecord& rec) {
    Rigidbody2D& rb = *rec.rb;
    b2Body* b = rec.body;
    // Each setting is compared with the value last applied, so Box2D is touched only on a change.
    // SetType and SetFixedRotation reset the mass in Box2D, hence the dirty marks and the single
    // applyMass after both.
    if (rb.bodyType != rec.type) {
        b->SetType(typeOf(rb.bodyType));
        rec.type = rb.bodyType;
        rec.massDirty = true;
    }
    // The record keeps the raw value and Box2D the clamped one, so a negative drag is applied once
    // as 0 and not again at each sync.
    if (rb.linearDrag != rec.linearDrag) b->SetLinearDamping(std::max(0.f, rec.linearDrag = rb.linearDrag));
    if (rb.angularDrag != rec.angularDrag)
        b->SetAngularDamping(std::max(0.f, rec.angularDrag = rb.angularDrag));
    if (rb.gravityScale != rec.gravityScale) b->SetGravityScale(rec.gravityScale = rb.gravityScale);
    if (rb.freezeRotation != rec.freezeRotation) {
        b->SetFixedRotation(rec.freezeRotation = rb.freezeRotation);
        rec.massDirty = true;
    }
    if (rec.massDirty || rb.mass != rec.mass) applyMass(rec);
    Vec2 p = rb.transform().position().xy();
    float r = rb.transform().rotation();
    // A difference from the synced pose means that something other than writeBack moved the
    // Transform, and the body is teleported there. The written pose is refreshed with it, so
    // writeBack does not take the teleport for a result of the step.
    if ((p != rec.syncedPosition || r != rec.syncedRotation) && finite(p) && std::isfinite(r)) {
        b->SetTransform(toB2(p), r * kDeg2Rad);
        rec.syncedPosition = p;
        rec.syncedRotation = r;
        rec.writtenPosition = b->GetPosition();
        rec.writtenAngle = b->GetAngle();
    }
}

// ---- The step ---------------------------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    for (size_t i = 0; i < ropes_.size(); ++i)
        if (Rope* rope = ropes_[i].get()) rope->build();
    sync();
    for (auto& rec : bodies_) {
        if (!rec->moveTarget) continue;
        b2Body* b = rec->body;
        if (b->GetType() == b2_staticBody) {
            b->SetTransform(toB2(*rec->moveTarget), b->GetAngle());
            continue;
        }
        rec->velocityBeforeMove = b->GetLinearVelocity();
        // Picks the speed that reaches the target within this step, so the body meets others on
        // its way: 1 unit at a dt of 0.02 gives 50 units per second. This needs a dt above zero.
        b->SetLinearVelocity((1 / dt) * (toB2(*rec->moveTarget) - b->GetPosition()));
    }
    // Taken after the move velocities are set, so a contact reports the speed of a moved body as
    // well.
    for (auto& rec : bodies_) rec->velocityBeforeStep = rec->body->GetLinearVelocity();
    world_.Step(dt, 8, 3);
    for (auto& rec : bodies_) {
        if (!rec->moveTarget) continue;
        b2Body* b = rec->body;
        // Contacts, gravity or damping may have led the body astray during the step, so it is put
        // exactly on its target and gets back the velocity it had before the move.
        b->SetTransform(toB2(*rec->moveTarget), b->GetAngle());
        if (b->GetType() != b2_staticBody) b->SetLinearVelocity(rec->velocityBeforeMove);
        rec->moveTarget.reset();
        // NaN differs from every value, so the comparison in writeBack cannot skip this body.
        rec->writtenPosition = {NAN, NAN};  // write the exact target back
    }
    writeBack();
    collectContacts();
}

void PhysicsWorld::writeBack() {
    for (auto& rec : bodies_) {
        b2Body* b = rec->body;
        if (b->GetType() == b2_staticBody) continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        // A body that the step did not move leaves its Transform untouched.
        if (p == rec->writtenPosition && a == rec->writtenAngle) continue;
        rec->writtenPosition = p;
        rec->writtenAngle = a;
        Transform& t = rec->rb->transform();
        t.setPosition({p.x, p.y, t.position().z});
        t.setRotation(a * kRad2Deg);
        // Read back from the Transform rather than copied from p and a, because storing a pose
        // through parents can round it. Otherwise the next syncBody would take that rounding for a
        // move and teleport the body.
        rec->syncedPosition = t.position().xy();
        rec->syncedRotation = t.rotation();
    }
}

Pair& PhysicsWorld::touch(ColliderRecord* x, ColliderRecord* y, ContactKind kind) {
    // The lower id goes first, so both orders of the same two colliders lead to one entry.
    if (x->id > y->id) std::swap(x, y);
    auto [it, inserted] = pairs_.try_emplace(PairKey{x->id, y->id, kind});
    Pair& p = it->second;
    if (inserted) {
        p.a = x;
        p.b = y;
    }
    // The first touch in a step clears the old points; later ones add to them, so colliders with
    // several fixtures gather the points of all their contacts in one pair.
    if (p.stamp != stamp_) {
        p.stamp = stamp_;
        p.points.clear();
    }
    return p;
}

namespace {
// Trigger overlaps of a kinematic body's fixture with static and kinematic fixtures, which Box2D never pairs.
struct KinematicOverlaps : b2QueryCallback {
    PhysicsWorld* world;
    b2Fixture* fixture;
    int child;
    std::vector<std::pair<ColliderRecord*, ColliderRecord*>>* found;
    // Returning true keeps the query going. Dynamic bodies are left out because Box2D pairs them
    // itself, and two solid fixtures because only trigger overlaps are wanted here.
    bool ReportFixture(b2Fixture* other) override {
        b2Body* a = fixture->GetBody();
        b2Body* b = other->GetBody();
        if (a == b || b->GetType() == b2_dynamicBody) return true;
        if (!fixture->IsSensor() && !other->IsSensor()) return true;
        if (!world->ShouldCollide(fixture, other)) return true;
        for (int j = 0; j < other->GetShape()->GetChildCount(); ++j)
            if (b2TestOverlap(fixture->GetShape(), child, other->GetShape(), j, a->GetTransform(),
                              b->GetTransform())) {
                // One overlapping child is enough. Two kinematic bodies may find each other from
                // both sides, which touch later folds into one pair.
                found->emplace_back(recordOf(fixture), recordOf(other));
                break;
            }
        return true;
    }
};
}  // namespace

void PhysicsWorld::collectContacts() {
    // Pairs that no contact or overlap marks with this new stamp are the ones that have ended.
    ++stamp_;
    for (b2Contact* ct = world_.GetContactList(); ct; ct = ct->GetNext()) {
        if (!ct->IsTouching() || !ct->IsEnabled()) continue;
        b2Fixture* fa = ct->GetFixtureA();
        b2Fixture* fb = ct->GetFixtureB();
        ColliderRecord* ra = recordOf(fa);
        ColliderRecord* rb = recordOf(fb);
        if (!ra || !rb || ra == rb) continue;
        bool trigger = fa->IsSensor() || fb->IsSensor();
        Pair& p = touch(ra, rb, trigger ? ContactKind::Trigger : ContactKind::Collision);
        if (trigger) continue;
        b2WorldManifold wm;
        ct->GetWorldManifold(&wm);
        bool aFirst = p.a == ra;
        // The stored normal must point towards the pair's first collider, whichever fixture Box2D
        // calls A. sendSide negates it for the second, so each receiver sees a normal pointing at
        // itself.
        Vec2 normal = fromB2(wm.normal);  // from fixture A towards B
        if (aFirst) normal = -normal;
        for (int i = 0; i < ct->GetManifold()->pointCount; ++i)
            p.points.push_back({fromB2(wm.points[i]), normal});
        // The solver has already stopped the bodies: the velocities they met with are those before the step.
        auto approach = [](b2Body* b) {
            auto* rec = reinterpret_cast<BodyRecord*>(b->GetUserData().pointer);
            return rec ? rec->velocityBeforeStep : b2Vec2(0, 0);
        };
        // The pair keeps the second collider's velocity minus the first's. If the first moves at 3
        // towards a resting second, it is told -3 and the second is told 3.
        Vec2 rel = fromB2(approach(fb->GetBody()) - approach(fa->GetBody()));
        p.relativeVelocity = aFirst ? rel : -rel;
    }
    std::vector<std::pair<ColliderRecord*, ColliderRecord*>> overlaps;
    KinematicOverlaps query;
    query.world = this;
    query.found = &overlaps;
    for (auto& rec : bodies_) {
        if (rec->body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) {
            query.fixture = f;
            for (query.child = 0; query.child < f->GetShape()->GetChildCount(); ++query.child)
                world_.QueryAABB(&query, f->GetAABB(query.child));
        }
    }
    for (auto [x, y] : overlaps) touch(x, y, ContactKind::Trigger);

    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        // The event takes its own handles and points, since the pair may be erased right below or
        // change before the message goes out.
        ContactEvent e{it->first, ContactPhase::Stay, p.a->handle, p.b->handle, {}, {}, false};
        if (p.stamp == stamp_) {
            e.phase = p.fresh ? ContactPhase::Enter : ContactPhase::Stay;
            p.fresh = false;
            e.points = p.points;
            e.relativeVelocity = p.relativeVelocity;
            ++it;
        } else {
            e.phase = ContactPhase::Exit;
            it = pairs_.erase(it);
        }
        events_.push_back(std::move(e));
    }
    // Sorting by the colliders' ids makes the order of messages independent of the order in which
    // pairs_ is walked.
    std::sort(events_.begin(), events_.end(), [](const ContactEvent& x, const ContactEvent& y) {
        return std::tie(x.key.a, x.key.b, x.key.kind) < std::tie(y.key.a, y.key.b, y.key.kind);
    });
}

// ---- Messages ---------------------------------------------------------------------------------------------

void PhysicsWorld::deliver() {
    // Callbacks may end contacts (marking queued events dead) but never queue new ones: index stays valid.
    for (size_t i = 0; i < events_.size(); ++i) deliverEvent(events_[i]);
    events_.clear();
}

void PhysicsWorld::deliverEvent(ContactEvent& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (e.dead || !a || !b) return;
    // Marked before the messages go out: if a callback removes one of the colliders, dropCollider
    // sees that the contact was announced and sends the exit.
    if (e.phase == ContactPhase::Enter)
        if (auto it = pairs_.find(e.key); it != pairs_.end()) it->second.announced = true;
    sendSide(e.phase, e.key.kind, *a, *b, e.b, &e.points, e.relativeVelocity, false, nullptr);
    // The first side's callbacks may have destroyed a collider or marked the event dead, so
    // everything is checked again before the second side is told.
    a = e.a.get();
    b = e.b.get();
    if (e.dead || !a || !b) return;
    sendSide(e.phase, e.key.kind, *b, *a, e.a, &e.points, e.relativeVelocity, true, nullptr);
}

void PhysicsWorld::deliverExits(const std::vector<PendingExit>& exits, const Scene* quietScene) {
    for (const PendingExit& x : exits) {
        if (Collider2D* a = x.a.get(), *b = x.b.get(); a && b)
            sendSide(ContactPhase::Exit, x.kind, *a, *b, x.b, nullptr, {}, false, quietScene);
        // The handles are asked again because the first message may have destroyed either
        // collider.
        if (Collider2D* a = x.a.get(), *b = x.b.get(); a && b)
            sendSide(ContactPhase::Exit, x.kind, *b, *a, x.a, nullptr, {}, true, quietScene);
    }
}

// ---- Box2D callbacks --------------------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Uses the layer stored at the last sync, not the object's present one. KinematicOverlaps asks
    // here too, so both kinds of contact obey the same layer table.
    ColliderRecord* ra = recordOf(a);
    ColliderRecord* rb = recordOf(b);
    return ra && rb && layersCollide(ra->layer, rb->layer);
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    // Box2D calls this for joints that go with a destroyed body, so the rope does not keep a
    // pointer to a freed joint.
    if (auto* rope = reinterpret_cast<Rope*>(joint->GetUserData().pointer)) rope->jointGone(joint);
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    // Called for fixtures that go with their body, not for those passed to DestroyFixture, so the
    // loop in destroyFixtures does not have its list changed beneath it.
    if (ColliderRecord* rec = recordOf(fixture)) std::erase(rec->fixtures, fixture);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::warning("Physics2D: layers {0} and {1} are not both between 0 and 31", a, b);
        return;
    }
    // Both halves of the table are kept equal, so the order of the two layers does not matter:
    // keeping 5 and 8 apart clears bit 8 of entry 5 and bit 5 of entry 8.
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
    // Fixtures that already touch were filtered by the old table, so each one is filtered again.
    for (auto& rec : colliders_)
        for (b2Fixture* f : rec->fixtures) f->Refilter();
}

}  // namespace engine::detail
