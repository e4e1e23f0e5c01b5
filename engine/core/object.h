// Scene objects: GameObject with its Transform, and the Component base every behaviour derives from.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Component;
class Scene;
class Engine;
class Collider2D;
struct Collision2D;
struct RoutineState;
class Routine;
class RoutineHandle;

namespace detail {
void setHooks(Component& c, unsigned char hooks);
}

// Position, z rotation (degrees) and scale relative to a parent, with ordered children.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;  // world z rotation in degrees
    void setRotation(float degrees);
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }

    Vec3 right() const;  // world direction of local +x
    Vec3 up() const;     // world direction of local +y
    Vec3 transformPoint(Vec3 local) const { return localToWorld().point(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return localToWorld().inverse().point(world); }
    Vec3 transformDirection(Vec3 local) const;
    Affine2 localToWorld() const;

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    bool isChildOf(const Transform* ancestor) const;
    Transform* root();

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyPending_ || !alive(); }

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    Component* addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentGone(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentGone(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentByTypeName(std::string_view typeName) const;

    // Calls the named registered method on every component that has it (see Registry).
    bool sendMessage(std::string_view method);

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Component;
    static bool componentGone(const Component* c);
    void refreshActive(bool parentActive);

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;            // part of the running world (not staged by a loading scene)
    bool destroyPending_ = false;  // destroy requested, takes effect at the end of the frame
    size_t sceneIndex_ = 0;        // position in its scene's object list
};

// A component attached to a GameObject. The engine calls the lifecycle hooks that a subclass overrides.
class Component : public Object {
  public:
    Component() = default;
    // A component belongs to one object and the engine keeps pointers to it: it is never copied.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name; }
    const char* typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    template <class T>
    T* getComponent() const {
        return owner_->getComponent<T>();
    }

    // Routines owned by this component (see routine.h).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();
    // Starts the registered method of that name when it returns a Routine.
    RoutineHandle startRoutine(std::string_view methodName);

    // Named calls after a delay, or repeatedly at a period, in game time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float period);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics and pointer messages, delivered to every component of the object concerned.
    virtual void onTriggerEnter2D(Collider2D& other) {}
    virtual void onTriggerStay2D(Collider2D& other) {}
    virtual void onTriggerExit2D(Collider2D& other) {}
    virtual void onCollisionEnter2D(const Collision2D& collision) {}
    virtual void onCollisionStay2D(const Collision2D& collision) {}
    virtual void onCollisionExit2D(const Collision2D& collision) {}
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}
    virtual void onMouseUpAsButton() {}
    virtual void onMouseDrag() {}
    virtual void onMouseEnter() {}
    virtual void onMouseExit() {}

  private:
    friend class GameObject;
    friend class Engine;
    friend struct RoutineState;
    friend class Scheduler;
    friend void detail::setHooks(Component&, unsigned char);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable has run without a matching onDisable
    bool destroyPending_ = false;
    unsigned char hooks_ = 0;  // which per-frame hooks the concrete type overrides
    size_t hookSlot_[3] = {0, 0, 0};
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

using Behaviour = Component;

// Sibling<T>: a component's cached reference to another component of its own object, looked up on first use
// and again once the one found is gone (nullptr while there is none):
//   engine::Sibling<engine::Animator> _anim{this};
//   engine::Animator* NoteButton::anim() { return _anim.get(); }
template <class T>
class Sibling {
  public:
    explicit Sibling(const Component* owner) : owner_(owner) {}
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;

    T* get() {
        if (!cached_) cached_ = owner_->getComponent<T>();
        return cached_.get();
    }

  private:
    const Component* owner_;
    Handle<T> cached_;
};

namespace detail {
enum Hook : unsigned char { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
template <class T>
constexpr unsigned char hooksOf() {
    unsigned char h = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kLateUpdate;
    return h;
}
// True when the type answers the pointer on its object's colliders (presses, releases, drags, hovers).
template <class T>
constexpr bool takesPointerOf() {
    using Message = void (Component::*)();
    return !std::is_same_v<decltype(&T::onMouseDown), Message> ||
           !std::is_same_v<decltype(&T::onMouseUp), Message> ||
           !std::is_same_v<decltype(&T::onMouseUpAsButton), Message> ||
           !std::is_same_v<decltype(&T::onMouseDrag), Message> ||
           !std::is_same_v<decltype(&T::onMouseEnter), Message> ||
           !std::is_same_v<decltype(&T::onMouseExit), Message>;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    detail::setHooks(*component, detail::hooksOf<T>());
    T* raw = component.get();
    addComponent(std::unique_ptr<Component>(std::move(component)));
    return raw;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children_)
        if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children_)
        for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
