// The physics components: Rigidbody2D and the colliders, their editor fields and their calls into the world.
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace engine {

// ---- Rigidbody2D ------------------------------------------------------------------------------------------

void Rigidbody2D::onEnable() {
    if (auto* world = detail::physicsWorld()) world->addBody(*this);
}

void Rigidbody2D::onDisable() {
    // The world's record keeps a raw pointer to this component, so it has to go while the
    // component still exists.
    if (auto* world = detail::physicsWorld()) world->removeBody(*this);
}

namespace {
// Goes through the world's liveBody so that fields and pose changed by code reach Box2D before the
// caller acts: with mass just set from 1 to 2, an impulse of 4 adds a speed of 2, not 4. Gives
// nullptr without a world or an active, enabled body, and the callers then do nothing.
b2Body* liveBody(Rigidbody2D& rb) {
    auto* world = detail::physicsWorld();
    auto* rec = world ? world->liveBody(rb) : nullptr;
    return rec ? rec->body : nullptr;
}
}  // namespace

Vec2 Rigidbody2D::velocity() const {
    // Reads what Box2D holds now, without a sync and without making a record; zero until a record
    // exists.
    return record_ ? detail::fromB2(record_->body->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (b2Body* b = liveBody(*this)) b->SetLinearVelocity(detail::toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    // Box2D turns in radians per second: pi there reads as 180 here.
    return record_ ? record_->body->GetAngularVelocity() * kRad2Deg : 0.f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    // Box2D would still turn a body with fixed rotation by a velocity given outright.
    if (b2Body* b = liveBody(*this); b && !freezeRotation) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    // A NaN or infinity would spread into the body's velocity and then its position, and stay
    // there.
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
    b2Body* b = liveBody(*this);
    if (!b) return;
    // For a dynamic body of mass 2, an impulse of 10 adds 5 to the velocity at once, while a force
    // of 10 over a 0.02 s step adds 0.1. The true wakes a sleeping body, which would otherwise
    // ignore the push.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(detail::toB2(force), true);
    else
        b->ApplyForceToCenter(detail::toB2(force), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) return;
    b2Body* b = liveBody(*this);
    if (!b) return;
    // No freezeRotation test is needed here: Box2D gives a body with fixed rotation no inverse
    // inertia, so torque cannot turn it.
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

void Rigidbody2D::movePosition(Vec2 position) {
    auto* world = detail::physicsWorld();
    // Only notes the target for the next step; a second call before that step replaces the first.
    if (auto* rec = world ? world->liveBody(*this) : nullptr) rec->moveTarget = position;
}

void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType)
        .field("mass", &Rigidbody2D::mass)
        .field("linearDrag", &Rigidbody2D::linearDrag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("freezeRotation", &Rigidbody2D::freezeRotation);
}

// ---- Colliders --------------------------------------------------------------------------------------------

void Collider2D::onEnable() {
    if (auto* world = detail::physicsWorld()) world->addCollider(*this);
}

void Collider2D::onDisable() {
    if (auto* world = detail::physicsWorld()) world->removeCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Searches the parents at the time of the call, not relying on the owner cached in record_.
    return detail::findBody(*this);
}

void Collider2D::reflect(TypeBuilder<Collider2D>& t) {
    t.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset);
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
    // The base call brings in isTrigger and offset.
    t.base<Collider2D>().field("size", &BoxCollider2D::size);
}

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) {
    t.base<Collider2D>().field("radius", &CircleCollider2D::radius);
}

void PolygonCollider2D::reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.base<Collider2D>().field("points", &PolygonCollider2D::points);
}

void EdgeCollider2D::reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.base<Collider2D>().field("points", &EdgeCollider2D::points);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Rigidbody2D, "Rigidbody2D")
ENGINE_REGISTER_COMPONENT_AS(engine::Collider2D, "Collider2D")
ENGINE_REGISTER_COMPONENT_AS(engine::BoxCollider2D, "BoxCollider2D")
ENGINE_REGISTER_COMPONENT_AS(engine::CircleCollider2D, "CircleCollider2D")
ENGINE_REGISTER_COMPONENT_AS(engine::PolygonCollider2D, "PolygonCollider2D")
ENGINE_REGISTER_COMPONENT_AS(engine::EdgeCollider2D, "EdgeCollider2D")
