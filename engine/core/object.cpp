// GameObject, Transform and Component: the scene graph and the lifecycle calls it passes to the engine.
#include "engine/core/object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guarded.h"
#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace engine {

namespace {
// Keeps a tree of transforms, each owned by a GameObject, and reports changes in it to the running
// engine. World values are not stored but worked out through the parent chain on each request, so
// a moved parent carries its children without any update step. Active state is the opposite: it is
// stored in each object and pushed down the tree by refreshActive. Changes of activity, enabling
// and added components are reported just for live objects and skipped when there is no host,
// whereas routines and delayed calls come through here and throw without one.
ObjectHost& runningHost() {
    ObjectHost* host = ObjectHost::current();
    if (!host) throw std::logic_error("no engine is running");
    return *host;
}
}  // namespace

// ---- Transform
// ----------------------------------------------------------------------------------------------

Affine2 Transform::localToWorld() const {
    // Recurses up to the root with no cache, so the cost grows with depth; code that needs several
    // points should keep the matrix.
    Affine2 local = Affine2::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    // Uses the parent's matrix alone, since an object's own rotation and scale don't move its
    // origin.
    return parent_ ? parent_->localToWorld().point(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    // Takes the world point back into the parent's space: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 is stored as 2.
    localPosition_ = parent_ ? parent_->localToWorld().inverse().point(p) : p;
}

float Transform::rotation() const {
    // Angles simply add up and are not wrapped: 270 under a parent at 180 gives 450.
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float degrees) {
    localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
}

Vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so it is only an approximation for a rotated
    // child of an unevenly scaled parent.
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::right() const {
    float r = rotation() * kDeg2Rad;
    return {std::cos(r), std::sin(r), 0};
}

Vec3 Transform::up() const {
    float r = rotation() * kDeg2Rad;
    return {-std::sin(r), std::cos(r), 0};
}

// Applies rotation only: scale and position have no effect, so the length is kept, unlike with
// transformPoint.
Vec3 Transform::transformDirection(Vec3 local) const {
    float r = rotation() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parent chain endless. isChildOf starts at the parent and
    // doesn't count the transform itself, hence the separate test for this.
    if (parent && (parent == this || parent->isChildOf(this))) {
        log::error("Cannot make {0} a child of its own descendant {1}", owner_->name, parent->owner_->name);
        return;
    }
    // These have to be read before parent_ changes, because they are derived through the old
    // parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // Local scale is world scale over the parent's: 6 under a parent scaled by 2 gives 3.
        // Where the parent's scale is practically 0 the world value is kept as it is, which avoids
        // infinities.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    if (parent_ && parent_->owner_->scene_ != owner_->scene_) {
        // A child lives in its parent's scene.
        if (Scene* s = parent_->owner_->scene_; s && detail::moveToScene) detail::moveToScene(*owner_, *s);
    }
    // The new parent may be inactive, so activity is worked out again for the whole subtree;
    // without a parent only the object's own flag counts.
    owner_->refreshActive(parent_ ? parent_->owner_->activeInHierarchy_ : true);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        log::error("Transform child out of bounds: {0} has {1} children, asked for {2}", owner_->name,
                   childCount(), index);
        return nullptr;
    }
    return children_[index];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        // Each part takes the first direct child of that name that isn't destroyed, with no
        // backtracking: for "a/b", a second child named "a" is not tried when the first has no
        // "b". An empty path returns this transform.
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->owner_->name == part && !c->owner_->destroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // Removed before the index is applied, so the index counts the remaining siblings: moving A to
    // 1 in A, B, C gives B, A, C. Clamping after the removal lets the list's size itself mean the
    // end.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::setAsLastSibling() {
    // Far above a real child count; setSiblingIndex clamps it to the end.
    setSiblingIndex(1 << 30);
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// ---- GameObject
// ---------------------------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    for (auto& c : components_) c->owner_ = this;  // components may look at their object while destroyed
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(transform_.parent_ ? transform_.parent_->owner_->activeInHierarchy_ : true);
}

// An object is active when its own flag and its parent's state both are. Switching off a parent
// leaves the child's activeSelf_ alone, so the child comes back with the parent unless it was
// switched off itself. The new state is stored before the host is told, so that code run from
// there sees it.
void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed && live_)
        if (ObjectHost* host = ObjectHost::current()) host->onActiveChanged(*this, now);
    // Walks a copy, because host callbacks further down may reparent objects and change children_
    // during the loop.
    for (Transform* child : std::vector<Transform*>(transform_.children_)) child->owner_->refreshActive(now);
}

// Takes ownership and sets owner_ before the host hears of the component, as its hooks may use the
// object. The per-frame hook mask is not set here: the template overload does that before it hands
// the component over.
Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (live_)
        if (ObjectHost* host = ObjectHost::current()) host->componentAdded(*raw);
    return raw;
}

// Goes through the components in order and returns the first whose own type or a registered base,
// direct or indirect, has the name. Components of unregistered types are skipped.
Component* GameObject::componentByTypeName(std::string_view typeName) const {
    const TypeInfo* wanted = Registry::instance().byName(typeName);
    for (auto& c : components_) {
        if (componentGone(c.get())) continue;
        const TypeInfo* info = Registry::instance().of(*c);
        if (!info) continue;
        if (info == wanted) return c.get();
        // a registered base class name matches too
        std::vector<const TypeInfo*> stack{info};
        while (!stack.empty()) {
            const TypeInfo* t = stack.back();
            stack.pop_back();
            if (t->name == typeName) return c.get();
            for (auto b : t->bases)
                if (auto* bi = Registry::instance().byType(b)) stack.push_back(bi);
        }
    }
    return nullptr;
}

bool GameObject::sendMessage(std::string_view method) {
    bool any = false;
    // The handles are collected first because a called method may add or remove components, which
    // would upset a loop over components_. A component that is gone by its turn is passed over.
    std::vector<Handle<Component>> list;
    for (auto& c : components_) list.emplace_back(c.get());
    for (auto& h : list)
        if (Component* c = h.get()) any |= Registry::instance().call(*c, method);
    return any;
}

bool GameObject::componentGone(const Component* c) {
    return !c->alive();
}

// ---- Component
// ----------------------------------------------------------------------------------------------

Component::~Component() = default;

const char* Component::typeName() const {
    const TypeInfo* info = Registry::instance().of(*this);
    return info ? info->name.c_str() : "Component";
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->live_)
        if (ObjectHost* host = ObjectHost::current()) host->onEnabledChanged(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return runningHost().scheduler().start(*this, std::move(routine));
}

// Calls the method by name and tells from the growth of routines_ whether it started a routine. A
// method that starts none has still run, but the handle returned is empty.
RoutineHandle Component::startRoutine(std::string_view methodName) {
    const TypeInfo* info = Registry::instance().of(*this);
    const MethodInfo* m = info ? info->method(methodName) : nullptr;
    if (!m) {
        log::error("{0} has no routine named {1}", typeName(), methodName);
        return {};
    }
    size_t before = routines_.size();
    m->call(*this, {});
    return routines_.size() > before ? RoutineHandle(routines_.back()) : RoutineHandle();
}

void Component::stopRoutine(const RoutineHandle& handle) {
    // A handle that is empty or belongs to another component is ignored.
    if (auto s = handle.state(); s && s->ownerRaw == this) runningHost().scheduler().stop(s);
}

void Component::stopAllRoutines() {
    runningHost().scheduler().stopAll(*this);
}

void Component::invoke(std::string_view method, float delay) {
    // Shares addInvoke with the repeating form; -1 stands in place of a period.
    runningHost().addInvoke(*this, method, delay, -1);
}

void Component::invokeRepeating(std::string_view method, float delay, float period) {
    runningHost().addInvoke(*this, method, delay, period);
}

void Component::cancelInvoke() {
    runningHost().cancelInvokes(*this, {});
}

void Component::cancelInvoke(std::string_view method) {
    runningHost().cancelInvokes(*this, method);
}

bool Component::isInvoking(std::string_view method) const {
    return runningHost().isInvoking(*this, method);
}

void detail::logHookException(const Component& c, const char* hook, const char* what) {
    if (what)
        log::error("Exception in {0}.{1} on {2}: {3}", c.typeName(), hook, c.name(), what);
    else
        log::error("Exception in {0}.{1} on {2}", c.typeName(), hook, c.name());
}

// Replaces the whole mask. It lets the addComponent template, which knows the concrete type, reach
// a private field of Component.
void detail::setHooks(Component& c, unsigned char hooks) {
    c.hooks_ = hooks;
}

}  // namespace engine
