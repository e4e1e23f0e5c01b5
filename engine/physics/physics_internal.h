// Inside the physics module: the Box2D world and what it keeps for each body, collider and contact. Only the
// physics sources include this (it pulls in Box2D).
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/guarded.h"
#include "engine/physics/physics.h"

namespace engine {
class Rope;
}

namespace engine::detail {

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

struct BodyRecord {
    Handle<Rigidbody2D> handle;
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    size_t index = 0;
    // What Box2D was last given, to notice changed fields.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float mass = -1, linearDrag = -1, angularDrag = -1, gravityScale = 0;
    bool freezeRotation = false;
    bool massDirty = true;
    // The object's pose when physics last wrote or read it; anything else means code moved the object.
    Vec2 syncedPosition;
    float syncedRotation = 0;
    // The Box2D pose last written back, so resting bodies skip the write.
    b2Vec2 writtenPosition{0, 0};
    float writtenAngle = 0;
    std::optional<Vec2> moveTarget;
    b2Vec2 velocityBeforeMove{0, 0};
    b2Vec2 velocityBeforeStep{0, 0};  // what a new contact's relative velocity is made of
};

// What a collider's fixtures are built from, in its body's space; they are rebuilt when any of it changes.
struct ShapeParams {
    Collider2D::Shape kind = Collider2D::Shape::Box;
    bool trigger = false;
    Affine2 relative;  // the collider's space to its body's (only a, b, c, d, tx and ty count)
    Vec2 offset;
    Vec2 size;                 // a box's
    float radius = 0;          // a circle's
    std::vector<Vec2> points;  // a polygon's outline, an edge's chain

    // The same to the bit (a position that is not a number equals itself, so it is refused once).
    bool sameAs(const ShapeParams& other) const;
};

struct ColliderRecord {
    Handle<Collider2D> handle;
    Collider2D* collider = nullptr;
    uint32_t id = 0;  // creation order: breaks ties in queries and orders the messages
    size_t index = 0;
    BodyRecord* owner = nullptr;  // nullptr: the collider stands on a static body of its own
    b2Body* body = nullptr;       // the body its fixtures are on
    bool ownBody = false;
    std::vector<b2Fixture*> fixtures;
    ShapeParams applied, scratch;  // the shape last built, and this sync's
    bool built = false;
    int layer = 0;
    // The owner as last resolved: the chain of transforms up to the root and the body generation then.
    std::vector<const Transform*> chain;
    uint64_t bodyGeneration = 0;
    Vec2 syncedPosition;
    float syncedRotation = 0;
};

enum class ContactKind : uint8_t { Trigger, Collision };
enum class ContactPhase : uint8_t { Enter, Stay, Exit };

struct PairKey {
    uint32_t a = 0, b = 0;  // collider ids, a < b
    ContactKind kind = ContactKind::Trigger;
    bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()((uint64_t(k.a) << 32 | k.b) * 2 + uint64_t(k.kind));
    }
};

struct Pair {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    uint32_t stamp = 0;                  // the step that last found it touching
    bool fresh = true;                   // found this step for the first time
    bool announced = false;              // its enter message went out
    std::vector<ContactPoint2D> points;  // normals towards a
    Vec2 relativeVelocity;               // b's velocity minus a's
};

struct ContactEvent {
    PairKey key;
    ContactPhase phase;
    Handle<Collider2D> a, b;
    std::vector<ContactPoint2D> points;
    Vec2 relativeVelocity;
    bool dead = false;  // one side left the world before delivery
};

class PhysicsWorld : public b2ContactFilter, public b2DestructionListener {
  public:
    explicit PhysicsWorld(PhysicsSystem& system);
    ~PhysicsWorld() override;

    b2World& box2d() { return world_; }

    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    // The record of an active, enabled body, made on first use; nullptr otherwise.
    BodyRecord* bodyRecord(Rigidbody2D& rb);
    // The same, with the body's fields and pose handed to Box2D first (for calls that act on the body now).
    BodyRecord* liveBody(Rigidbody2D& rb);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void addRope(Rope& rope);
    void removeRope(Rope& rope);

    // Takes over what code changed on objects, colliders and bodies since the last sync (once for a whole
    // query batch).
    void sync();
    void openQueryBatch();
    void closeQueryBatch();
    void step(float dt);
    void deliver();
    void sceneUnloading(Scene& scene);

    std::vector<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                      bool firstOnly);
    std::vector<Collider2D*> overlapPoint(Vec2 point, int layerMask, bool firstOnly);

    bool layersCollide(int a, int b) const { return (collides_[a & 31] >> (b & 31)) & 1u; }
    void setLayerCollision(int a, int b, bool collide);

    // The body a collider belongs to as the last sync found it (searched for when it is not in the world).
    static Rigidbody2D* bodyOf(const Collider2D& c);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

  private:
    struct PendingExit {
        Handle<Collider2D> a, b;
        ContactKind kind;
    };

    void adoptNewScenes();
    void syncCollider(ColliderRecord& rec);
    void syncBody(BodyRecord& rec);
    BodyRecord* resolveOwner(ColliderRecord& rec);
    void rebuildFixtures(ColliderRecord& rec);
    void destroyFixtures(ColliderRecord& rec);
    void applyMass(BodyRecord& rec);
    void dropCollider(ColliderRecord& rec, std::vector<PendingExit>* exits);
    void dropBody(BodyRecord& rec);
    void writeBack();
    void collectContacts();
    Pair& touch(ColliderRecord* x, ColliderRecord* y, ContactKind kind);
    void deliverEvent(ContactEvent& e);
    void deliverExits(const std::vector<PendingExit>& exits, const Scene* quietScene);

    PhysicsSystem& system_;
    b2World world_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    std::vector<ContactEvent> events_;
    std::vector<Handle<Rope>> ropes_;
    std::vector<const Scene*> knownScenes_;
    uint32_t collides_[32];
    uint32_t stamp_ = 0;
    uint32_t nextId_ = 1;
    uint64_t bodyGeneration_ = 1;
    int queryBatches_ = 0;
    bool batchSynced_ = false;
};

// The physics world of the running engine, or nullptr when there is none.
PhysicsWorld* physicsWorld();
// The nearest active, enabled body on the collider's object or its parents.
Rigidbody2D* findBody(const Collider2D& collider);

}  // namespace engine::detail
