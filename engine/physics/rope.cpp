// The rope: a chain of small bodies joined by pivots, built before the first step, cut by breaking a pivot.
#include "engine/physics/rope.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/runtime/engine.h"

namespace engine {

// Builds a chain of link objects joined by Box2D revolute joints, lets it be cut, and takes it
// down again. Enabling only registers the rope with the physics world; build() makes the links,
// and cutting calls it first so that a rope can be cut before any step has run. links_ and joints_
// share their index, with one extra joint at the end when a body is held, and a null joint marks a
// break. Disabling destroys joints and links and clears built_, so the rope can be built afresh,
// while the listeners stay.
void Rope::addCutListener(std::function<void(Rope&, int)> listener) {
    listeners_.push_back(std::move(listener));
}

void Rope::build() {
    auto* world = detail::physicsWorld();
    if (built_ || !world || !isActiveAndEnabled()) return;
    // Set before the checks below, so a rope that cannot be built warns once and is not tried
    // again until it has been disabled.
    built_ = true;
    Vec2 start = transform().position().xy();
    GameObject* end = attached.get();
    Rigidbody2D* endBody = end ? end->getComponent<Rigidbody2D>() : nullptr;
    if (end && !endBody)
        log::warning("Rope on \"{0}\": \"{1}\" has no Rigidbody2D to hold", name(), end->name);
    Vec2 finish = end ? end->transform().position().xy() : transform().transformPoint(Vec3(endOffset)).xy();
    float length = Vec2::distance(start, finish);
    // Written as a negated comparison so that a NaN length is refused too. It also protects the
    // divisions by linkCount and length that follow.
    if (linkCount < 1 || !(length >= 0.01f)) {
        log::warning("Rope on \"{0}\" needs at least one link and some length: it is not built", name());
        return;
    }
    float segment = length / linkCount;
    Vec2 along = (finish - start) / length;
    // A rope straight down has along (0, -1), for which atan2 gives -90 degrees; adding 90 leaves
    // its links unrotated, with their height along the rope.
    float angle =
        std::atan2(along.y, along.x) * kRad2Deg + 90;  // each link's local down axis runs along the rope

    // The joint carries this rope's address in its user data. Neighbouring links overlap around
    // their pivot once they bend, so joined bodies must not collide with each other.
    auto join = [&](b2Body* a, b2Body* b, Vec2 at) {
        b2RevoluteJointDef def;
        def.Initialize(a, b, detail::toB2(at));
        def.collideConnected = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        return world->box2d().CreateJoint(&def);
    };
    b2Body* above = nullptr;
    if (auto* own = gameObject().getComponent<Rigidbody2D>(); own && own->isActiveAndEnabled()) {
        above = world->liveBody(*own)->body;
    } else {
        // A default b2BodyDef describes a static body, so this anchor stays put under the rope's
        // weight.
        b2BodyDef def;
        def.position = detail::toB2(start);
        anchor_ = above = world->box2d().CreateBody(&def);
    }
    float z = transform().position().z;
    for (int i = 0; i < linkCount; ++i) {
        GameObject* link = Engine::current().createObject("Link " + std::to_string(i), &transform());
        link->layer = gameObject().layer;
        // Links are placed by their centre, hence the half: with segments of 0.2, link 0 sits 0.1
        // along the rope and link 1 at 0.3. The pose must be set before joining, because
        // Initialize derives the local anchors from where the bodies are at that moment.
        link->transform().setPosition(Vec3(start + along * (segment * (i + 0.5f))) + Vec3(0, 0, z));
        link->transform().setRotation(angle);
        auto* rb = link->addComponent<Rigidbody2D>();
        rb->mass = linkMass;
        link->addComponent<BoxCollider2D>()->size = {linkWidth, segment};
        links_.emplace_back(link);
        b2Body* body = world->liveBody(*rb)->body;
        // The pivot is at the upper end of link i, so link 1 with segments of 0.2 turns about the
        // point 0.2 along the rope.
        joints_.push_back(join(above, body, start + along * (segment * i)));
        above = body;
    }
    // Without a usable end body this joint is left out and the last link hangs free, so joints_
    // may be no longer than links_.
    if (endBody && endBody->isActiveAndEnabled())
        joints_.push_back(join(above, world->liveBody(*endBody)->body, finish));
}

// In a rope of ten, cut(3) destroys the joint between links 2 and 3; links 3 to 9 stay joined to
// one another. A rope that could not be built has no links, so every index is refused with a
// warning.
bool Rope::cut(int linkIndex) {
    build();
    if (linkIndex < 0 || linkIndex >= static_cast<int>(links_.size())) {
        log::warning("Rope on \"{0}\" has no link {1} to cut", name(), linkIndex);
        return false;
    }
    auto* world = detail::physicsWorld();
    if (!world || !joints_[linkIndex]) return false;
    world->box2d().DestroyJoint(joints_[linkIndex]);
    // Cleared before the listeners run, so isCut() is already true for them and cutting the same
    // link again from a listener returns false.
    joints_[linkIndex] = nullptr;
    auto listeners = listeners_;  // a listener may add more
    for (auto& listener : listeners) {
        try {
            listener(*this, linkIndex);
        } catch (const std::exception& e) {
            log::error("Exception in a cut listener of the rope on \"{0}\": {1}", name(), e.what());
        }
    }
    return true;
}

bool Rope::cutLink(GameObject* link) {
    build();
    for (size_t i = 0; link && i < links_.size(); ++i)
        if (links_[i].get() == link) return cut(static_cast<int>(i));
    log::warning("Rope on \"{0}\": \"{1}\" is not one of its links", name(), link ? link->name : "nothing");
    return false;
}

// Does not build the rope: before that, and for an index out of range, the answer is false.
bool Rope::isCut(int linkIndex) const {
    return linkIndex >= 0 && linkIndex < static_cast<int>(links_.size()) && !joints_[linkIndex];
}

GameObject* Rope::link(int linkIndex) const {
    return linkIndex >= 0 && linkIndex < static_cast<int>(links_.size()) ? links_[linkIndex].get() : nullptr;
}

// Box2D destroys a joint along with either of its bodies, which would leave a dangling pointer
// here. Clearing it makes the link count as cut, without calling listeners, and keeps onDisable
// from destroying the joint twice.
void Rope::jointGone(b2Joint* joint) {
    for (auto& j : joints_)
        if (j == joint) j = nullptr;
}

void Rope::onEnable() {
    if (auto* world = detail::physicsWorld()) world->addRope(*this);
}

void Rope::onDisable() {
    auto* world = detail::physicsWorld();
    if (world) {
        world->removeRope(*this);
        // Joints go before the anchor, because destroying a body frees its joints and would leave
        // these pointers dangling.
        for (b2Joint* j : joints_)
            if (j) world->box2d().DestroyJoint(j);
        if (anchor_) world->box2d().DestroyBody(anchor_);
    }
    anchor_ = nullptr;
    joints_.clear();
    for (auto& h : links_)
        if (GameObject* link = h.get(); link && !link->destroyed()) {
            link->setActive(false);
            Engine::current().destroy(link);
        }
    links_.clear();
    built_ = false;
}

void Rope::reflect(TypeBuilder<Rope>& t) {
    t.field("attached", &Rope::attached)
        .field("endOffset", &Rope::endOffset)
        .field("linkCount", &Rope::linkCount)
        .field("linkWidth", &Rope::linkWidth)
        .field("linkMass", &Rope::linkMass);
    t.method("Cut", &Rope::cut).method("CutLink", &Rope::cutLink);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Rope, "Rope")
