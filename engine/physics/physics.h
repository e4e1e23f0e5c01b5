// 2D physics over Box2D, in units of one grid cell: rigid bodies, box, circle, polygon and edge colliders,
// triggers, the layer collision matrix, ray and point queries, contact messages and pointer presses on
// colliders.
//
// Components join the world when they are enabled and leave it when disabled or destroyed. Before every step
// (and every query) the world takes over what code changed on the transforms: a collider or body whose object
// was moved is teleported there, and a changed size, offset, trigger flag or layer is rebuilt. After the step
// dynamic and kinematic bodies write their pose back to their objects.
//
// Contact messages go to every component of the collider's object and of its rigid body's object (when the
// collider sits on a child): trigger enter/stay/exit when either collider is a trigger, collision
// enter/stay/exit otherwise. They are queued during the step and delivered after it. A trigger contact
// exists between two overlapping colliders when at least one is a trigger and at least one has a dynamic or
// kinematic body; two colliders without a moving body never touch. A collider that is disabled, destroyed or
// deactivated ends its contacts at once: inside that call the other side gets its exit message, and so does
// the leaving side unless its object is being destroyed.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/runtime/engine_system.h"

namespace engine {

class Rigidbody2D;
class Collider2D;

namespace detail {
class PhysicsWorld;
struct BodyRecord;
struct ColliderRecord;
}  // namespace detail

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
ENGINE_ENUM_NAMES(RigidbodyType2D, "Dynamic", "Kinematic", "Static")
enum class ForceMode2D { Force, Impulse };

// A body that moves its object. The object's colliders, and those of its children without a body of their
// own, make up its shape.
class Rigidbody2D : public Component {
  public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    bool freezeRotation = false;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // A force acts over the next step (it accumulates until then); an impulse changes the velocity at once.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the point during the next step with the velocity that gets it there (so a kinematic
    // body pushes dynamic ones out of its way); it stands exactly there after that step.
    void movePosition(Vec2 position);

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rigidbody2D>& t);

  private:
    friend class detail::PhysicsWorld;
    detail::BodyRecord* record_ = nullptr;
};

// Base of the colliders. A collider's shape lies in its object's local space, moved by offset; the object's
// world scale applies.
class Collider2D : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset;

    // The body this collider belongs to (its own object's or the nearest parent's), or nullptr when static.
    Rigidbody2D* attachedRigidbody() const;

    enum class Shape { Box, Circle, Polygon, Edge };
    virtual Shape shape() const = 0;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Collider2D>& t);

  private:
    friend class detail::PhysicsWorld;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    static void reflect(TypeBuilder<BoxCollider2D>& t);
    Shape shape() const override { return Shape::Box; }
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    static void reflect(TypeBuilder<CircleCollider2D>& t);
    Shape shape() const override { return Shape::Circle; }
};

// A closed outline, convex or not (a concave one is split into triangles).
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void reflect(TypeBuilder<PolygonCollider2D>& t);
    Shape shape() const override { return Shape::Polygon; }
};

// An open line through the points, solid from both sides.
class EdgeCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    static void reflect(TypeBuilder<EdgeCollider2D>& t);
    Shape shape() const override { return Shape::Edge; }
};

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // points from the other collider towards this one
};

// What a collision message tells the receiving object. The pointers hold for the duration of the call.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other object's collider
    Collider2D* otherCollider = nullptr;  // the receiving object's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;      // the other collider's object
    Vec2 relativeVelocity;                 // the other body's velocity minus this one's
    std::vector<ContactPoint2D> contacts;  // empty in an exit message
};

struct RaycastHit2D {
    Handle<Collider2D> collider;  // its object gives the name, tag and layer
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // distance over the ray's length (0 for a ray of length 0)

    explicit operator bool() const { return collider.get() != nullptr; }
    bool isTrigger() const { return collider && collider->isTrigger; }
};

class Physics2D {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but layer 2, "Ignore Raycast"

    // The first collider along the ray; a collider that contains the origin is hit at distance 0 (normal
    // against the ray). A zero direction or length is a point query at the origin. Triggers are hit too.
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                int layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, nearest first (colliders containing the origin first, lowest z first).
    static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                                int layerMask = kDefaultRaycastLayers);
    // Colliders containing the point, triggers included, lowest z first (earlier made first on a tie).
    static Collider2D* overlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> overlapPointAll(Vec2 point, int layerMask = kDefaultRaycastLayers);

    static Vec2 gravity();
    static void setGravity(Vec2 g);  // default (0, -9.81)

    // The layer collision matrix (layers 0 to 31), for collisions and triggers alike. It starts from the
    // "physicsIgnore" pairs of data/project.json: [["LayerA", "LayerB"], ...].
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
};

// Many queries against the world as it stands: the world takes over what code changed on objects and
// colliders once, when the batch opens, instead of before every query (a grid probing all its cells asks
// thousands). Nothing may move, add or change a collider while a batch is open. Batches nest.
class PhysicsQueryBatch {
  public:
    PhysicsQueryBatch();
    ~PhysicsQueryBatch();
    PhysicsQueryBatch(const PhysicsQueryBatch&) = delete;
    PhysicsQueryBatch& operator=(const PhysicsQueryBatch&) = delete;

  private:
    detail::PhysicsWorld* world_;
};

// Reads the "physicsIgnore" list of a project file as pairs of layer numbers (names are looked up in the
// file's own "layers"). A malformed entry logs an error naming the file and the entry and is skipped.
std::vector<std::pair<int, int>> readPhysicsIgnore(const std::string& projectFile);

// The physics world of one engine: steps it and delivers its contact messages.
class PhysicsSystem : public EngineSystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void physicsStep(float dt) override;
    void afterPhysicsStep() override;
    void sceneUnloading(Scene& scene) override;

    detail::PhysicsWorld& world() { return *world_; }

  private:
    std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace engine
