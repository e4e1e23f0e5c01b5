// The engine's frame and the lifecycle of objects and components.
#include "engine/runtime/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace engine {

// The list is built on the first call, so code that runs during static initialisation can use it
// whatever the order of the source files.
std::vector<SystemFactory>& systemFactories() {
    static std::vector<SystemFactory> list;
    return list;
}

Engine::Engine() {
    // The scheduler reads the clocks through these calls rather than holding copies; gameTime
    // switches to physics time inside a step.
    scheduler().frameCount = [this] { return time_.frameCount; };
    scheduler().gameTime = [this] { return gameTimeNow(); };
    scheduler().realTime = [this] { return time_.realtime; };
    resources_ = std::make_unique<Resources>();
    scenes_ = std::make_unique<SceneManager>(*this);
    for (auto& f : systemFactories()) {
        auto s = f.make();
        // Set only after make() returns, so a system cannot use its engine_ in its constructor.
        s->engine_ = this;
        systems_.push_back(std::move(s));
    }
    // Stable, so systems with equal order() keep the order in which their factories were listed.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

Engine::~Engine() {
    scenes_.reset();  // tears down every object while systems still exist
    systems_.clear();
    resources_.reset();
}

void Engine::noEngine() {
    throw std::logic_error("no engine is running");
}

// ---- The frame ------------------------------------------------------------------------------------------

void Engine::runFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++time_.frameCount;
    time_.realDelta = static_cast<float>(realDelta);
    time_.realtime += realDelta;
    // The cap applies before the scale, and only to game time: with a maximumDelta of 0.1 and a
    // timeScale of 2, a 0.5 s hitch adds 0.2 s to time but 0.5 s to realtime.
    double scaled = std::min<double>(realDelta, time_.maximumDelta) * time_.timeScale;
    time_.frameDelta = static_cast<float>(scaled);
    time_.time += scaled;

    for (auto& s : systems_) s->beginFrame();

    physicsAccumulator_ += scaled;
    int steps = 0;
    const double step = Time::kPhysicsStep;
    // A 0.05 s frame runs two steps and carries 0.01 s over to the next. The small tolerance lets
    // a sum that rounding left just short of a step still count. timeScale is read again each time
    // round, so a step that sets it to 0 stops the remaining ones.
    while (physicsAccumulator_ >= step - 1e-9 && time_.timeScale > 0) {
        physicsAccumulator_ -= step;
        // At most 20 steps run in a frame; on reaching the 21st the time still owed is dropped, so
        // slow physics cannot pile up ever more work.
        if (++steps > 20) {  // catch-up cap
            physicsAccumulator_ = 0;
            break;
        }
        physicsStep();
    }
    // The tolerance above can leave the remainder a hair below zero.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

    for (auto& s : systems_) s->pointerEvents();

    // Comes after the physics steps, so a component enabled during them starts before its first
    // update; its fixedUpdate waits for the next frame's steps.
    runStarts();
    auto& updates = hooks_[0];
    // By index with the size read anew, because update() may enable components and grow the list.
    // Removed ones leave a nullptr, so no entry shifts under the loop, and new ones are skipped
    // until runStarts has started them.
    for (size_t i = 0; i < updates.size(); ++i)
        if (Component* c = updates[i]; c && c->started_ && !c->destroyPending_)
            guarded(*c, "update", [c] { c->update(); });

    scheduler().resumeFrame(time_.frameCount, time_.time, time_.realtime);
    runInvokes();

    for (auto& s : systems_) s->animate(time_.frameDelta);

    auto& lates = hooks_[2];
    for (size_t i = 0; i < lates.size(); ++i)
        if (Component* c = lates[i]; c && c->started_ && !c->destroyPending_)
            guarded(*c, "lateUpdate", [c] { c->lateUpdate(); });

    for (auto& s : systems_) s->render();

    scheduler().resumeEndOfFrame();

    processDestroys();
    scenes_->processRequests();
    // Moves entries between slots, so it has to stay outside the loops that walk the hook lists.
    compactHooks();
    for (auto& s : systems_) s->endFrame();
}

void Engine::physicsStep() {
    // While this is set, gameTimeNow() gives physicsTime, which advances step by step, whereas
    // time_.time has already jumped by the whole frame. It stays set until the routines waiting
    // for the step have resumed.
    time_.inPhysicsStep = true;
    time_.physicsTime += Time::kPhysicsStep;
    auto& fixed = hooks_[1];
    for (size_t i = 0; i < fixed.size(); ++i)
        if (Component* c = fixed[i]; c && c->started_ && !c->destroyPending_)
            guarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
    for (auto& s : systems_) s->physicsStep(time_.fixedDeltaTime());
    for (auto& s : systems_) s->afterPhysicsStep();
    scheduler().resumePhysicsStep();
    time_.inPhysicsStep = false;
}

void Engine::runStarts() {
    // A start() that enables further components appends to this list, and they start in the same
    // pass. A component disabled before its turn is dropped here and queued again by
    // enableComponent; one queued twice is stopped by started_.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
        c->started_ = true;
        guarded(*c, "start", [c] { c->start(); });
    }
    pendingStart_.clear();
}

void Engine::runInvokes() {
    const double now = time_.time;
    // Calls added by the methods run here lie beyond n and wait for the next frame, even with no
    // delay.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
        if (invokes_[i].next > now + 1e-6) continue;  // delays arrive as floats
        Component* target = invokes_[i].target.get();
        if (!target) continue;
        // Copied, because the method may add an invoke and so move the vector's entries.
        std::string method = invokes_[i].method;
        // A one-shot call is cleared before it runs, so inside its own method isInvoking does not
        // count it, and invoking the method again adds a fresh entry.
        if (invokes_[i].period < 0)
            invokes_[i].target.reset();
        else
            invokes_[i].next += std::max(invokes_[i].period, 1e-6);
        if (!Registry::instance().call(*target, method))
            log::error("Trying to Invoke method: {0}.{1} couldn't be called.", target->typeName(), method);
    }
    std::erase_if(invokes_, [](const Invocation& inv) { return !inv.target; });
}

void Engine::addInvoke(Component& target, std::string_view method, float delay, float period) {
    // Due times are in scaled game time, so a timeScale of 0 holds them back.
    invokes_.push_back({&target, std::string(method), time_.time + delay, period});
}

void Engine::cancelInvokes(Component& target, std::string_view method) {
    // Only empties the handle: a method called from runInvokes may cancel, and erasing here would
    // shift the entries under that loop. runInvokes sweeps them out afterwards. An empty method
    // name matches all of the target's calls.
    for (auto& inv : invokes_)
        if (inv.target.get() == &target && (method.empty() || inv.method == method)) inv.target.reset();
}

bool Engine::isInvoking(const Component& target, std::string_view method) const {
    for (auto& inv : invokes_)
        if (inv.target.get() == &target && (method.empty() || inv.method == method)) return true;
    return false;
}

// ---- Lifecycle ------------------------------------------------------------------------------------------

void Engine::registerHooks(Component& c) {
    // Bit k of the component's hooks_ mask puts it in list k. The slot is remembered so that
    // removal needs no search.
    for (int k = 0; k < 3; ++k)
        if (c.hooks_ & (1 << k)) {
            c.hookSlot_[k] = hooks_[k].size();
            hooks_[k].push_back(&c);
        }
}

void Engine::unregisterHooks(Component& c) {
    // The slot must still hold this component, so a second call for the same one does nothing.
    for (int k = 0; k < 3; ++k)
        if ((c.hooks_ & (1 << k)) && c.hookSlot_[k] < hooks_[k].size() && hooks_[k][c.hookSlot_[k]] == &c) {
            hooks_[k][c.hookSlot_[k]] = nullptr;
            hooksDirty_ = true;
        }
}

void Engine::compactHooks() {
    if (!hooksDirty_) return;
    hooksDirty_ = false;
    for (int k = 0; k < 3; ++k) {
        auto& list = hooks_[k];
        // Closes the gaps in place and keeps the order: A, nullptr, B becomes A, B, and B's slot
        // changes from 2 to 1. The slots must follow, or unregisterHooks would miss the component.
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) {
                list[i]->hookSlot_[k] = out;
                list[out++] = list[i];
            }
        list.resize(out);
    }
}

void Engine::enableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroyPending_) return;
    // The flag and hooks are set before the callback, so an onEnable that disables its own
    // component finds a complete state to undo.
    c.enabledCalled_ = true;
    registerHooks(c);
    guarded(c, "onEnable", [&c] { c.onEnable(); });
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void Engine::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    unregisterHooks(c);
    guarded(c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::componentAdded(Component& c) {
    // A component on an inactive object is left unawoken; onActiveChanged or wakeTree brings it
    // back here once the object is active.
    if (!c.owner_->activeInHierarchy() || c.awoken_) return;
    c.awoken_ = true;
    guarded(c, "awake", [&c] { c.awake(); });
    // Asked again because awake() may have deactivated the object or disabled the component.
    if (c.enabled_ && c.owner_->activeInHierarchy()) enableComponent(c);
}

void Engine::wakeObject(GameObject& object) {
    wakeObjects({&object});
}

void Engine::wakeObjects(const std::vector<GameObject*>& roots) {
    // Everything joins the world before the first wake-up, so a wake-up that looks for another of the new
    // objects finds it, wherever it stands in the file; an inactive subtree joins too, so that activating it
    // later wakes every object below it, however deep.
    std::function<void(GameObject&)> join = [&](GameObject& o) {
        o.live_ = true;
        for (Transform* child : o.transform_.children_) join(*child->owner_);
    };
    for (GameObject* root : roots) join(*root);
    for (GameObject* root : roots) wakeTree(*root);
}

void Engine::wakeTree(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    // Handles rather than pointers, since one component's awake() may destroy another on the list.
    std::vector<Handle<Component>> list;
    for (auto& c : object.components_) list.emplace_back(c.get());
    for (auto& h : list)
        if (Component* c = h.get(); c && !c->awoken_) componentAdded(*c);
    // Walks a copy of the child list, which a wake-up may change by adding or moving children.
    for (Transform* child : std::vector<Transform*>(object.transform_.children_)) wakeTree(*child->owner_);
}

// Handles this object's own components only, not those of its children. Deactivating also stops
// their routines, whereas disabling a single component through onEnabledChanged leaves them
// running; delayed calls carry on in both cases.
void Engine::onActiveChanged(GameObject& object, bool nowActive) {
    std::vector<Handle<Component>> list;
    for (auto& c : object.components_) list.emplace_back(c.get());
    for (auto& h : list) {
        Component* c = h.get();
        if (!c) continue;
        if (nowActive) {
            if (!c->awoken_)
                componentAdded(*c);
            else if (c->enabled_)
                enableComponent(*c);
        } else {
            disableComponent(*c);
            scheduler().stopAll(*c);
        }
    }
}

void Engine::onEnabledChanged(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;
    if (!c.awoken_)
        componentAdded(c);
    else if (c.enabled_)
        enableComponent(c);
    else
        disableComponent(c);
}

// ---- Objects ----------------------------------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : scenes_->activeScene();
    if (!scene) scene = &scenes_->persistentScene();
    GameObject* object = scene->newObject(std::move(name));
    // The parent is set before waking, because whether the object is active can depend on it.
    if (parent) object->transform().setParent(parent, false);
    wakeObject(*object);
    return object;
}

GameObject* Engine::instantiate(std::string_view templateName, Vec3 position, float rotation,
                                Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : scenes_->activeScene();
    if (!scene) scene = &scenes_->persistentScene();
    GameObject* object = scenes_->instantiateTemplate(templateName, *scene, parent);
    if (!object) return nullptr;
    // Placed before waking, so that awake() and onEnable() already see the final position and
    // rotation.
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
    wakeObject(*object);
    return object;
}

GameObject* Engine::instantiateUnder(std::string_view templateName, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : scenes_->activeScene();
    if (!scene) scene = &scenes_->persistentScene();
    GameObject* object = scenes_->instantiateTemplate(templateName, *scene, parent);
    if (object) wakeObject(*object);
    return object;
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->destroyed()) return;
    if (delay > 0) {
        delayedDestroy_.push_back({object, nullptr, time_.time + delay});
        return;
    }
    // Marks the object alone: its components' own flags are set in tearDown, so their hooks can
    // still run for the rest of the frame.
    object->destroyPending_ = true;
    pendingDestroy_.emplace_back(object);
}

void Engine::destroy(Component* component, float delay) {
    if (!component || component->destroyPending_ || !component->alive()) return;
    if (delay > 0) {
        delayedDestroy_.push_back({nullptr, component, time_.time + delay});
        return;
    }
    // With this flag set the frame's loops skip the component at once, though its onDisable and
    // onDestroy wait for processDestroys.
    component->destroyPending_ = true;
    pendingComponentDestroy_.emplace_back(component);
}

void Engine::destroyImmediate(GameObject* object) {
    // An object already queued by destroy() is accepted too; processDestroys later skips handles
    // that have become empty.
    if (!object || !object->alive()) return;
    destroyNow(*object);
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform().root();
    if (root != &object->transform()) {
        log::warning("DontDestroyOnLoad only works for root objects: {0}", object->name);
        return;
    }
    scenes_->persistentScene().adopt(*object);
}

void Engine::processDestroys() {
    for (auto& d : delayedDestroy_) {
        if (d.when > time_.time) continue;
        // A due entry goes through destroy() without a delay, which puts it in the queues emptied
        // below, so it goes this same frame. Entries whose target has died meanwhile are erased
        // too.
        if (GameObject* o = d.object.get()) destroy(o);
        if (Component* c = d.component.get()) destroy(c);
        d.object.reset();
        d.component.reset();
    }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object && !d.component; });
    // onDestroy may destroy more: run until nothing is left.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // The queue is moved out first, since the callbacks may append to it while this batch is
        // being walked.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& h : components)
            if (Component* c = h.get()) destroyComponentNow(*c);
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& h : objects)
            if (GameObject* o = h.get()) destroyNow(*o);
    }
}

void Engine::destroyComponentNow(Component& c) {
    // onDisable comes before onDestroy, and onDestroy is left out for a component that was never
    // awoken. Erasing it from the owner's list must come last, as everything before still uses c.
    disableComponent(c);
    if (c.awoken_) guarded(c, "onDestroy", [&c] { c.onDestroy(); });
    scheduler().stopAll(c);
    cancelInvokes(c, {});
    unregisterHooks(c);
    c.expire();
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Runs the closing callbacks for the whole subtree, children before their parent, but frees no
// object, so a callback can still reach the rest of the subtree. destroyNow does the freeing
// afterwards.
void Engine::tearDown(GameObject& object) {
    object.destroyPending_ = true;
    for (Transform* child : std::vector<Transform*>(object.transform_.children_)) tearDown(*child->owner_);
    std::vector<Handle<Component>> list;
    for (auto& c : object.components_) list.emplace_back(c.get());
    for (auto& h : list) {
        Component* c = h.get();
        if (!c) continue;
        // Set before the callbacks, so enableComponent refuses if one of them tries to enable the
        // component again.
        c->destroyPending_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            unregisterHooks(*c);
            guarded(*c, "onDisable", [c] { c->onDisable(); });
        }
        if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
        scheduler().stopAll(*c);
        cancelInvokes(*c, {});
        unregisterHooks(*c);
    }
}

void Engine::destroyNow(GameObject& object) {
    tearDown(object);
    // Unlinked only after tearDown, so the callbacks still see the object under its parent.
    if (Transform* p = object.transform_.parent_) std::erase(p->children_, &object.transform_);
    object.transform_.parent_ = nullptr;
    // Delete the subtree, children first, so no transform points at a freed one.
    std::vector<GameObject*> order;
    // Adds each object after its children: a root with children A and B gives A, B, root.
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        for (Transform* child : o.transform_.children_) collect(*child->owner_);
        order.push_back(&o);
    };
    collect(object);
    for (GameObject* o : order) {
        o->transform_.children_.clear();
        for (auto& c : o->components_) c->expire();
        o->expire();
        // Must be the last use of o, whose scene lets go of it here.
        if (Scene* s = o->scene_) s->release(*o);
    }
}

// ---- Finding ----------------------------------------------------------------------------------------------

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // By index over the scene's own list: finds run often, and fn may create objects while we walk.
    for (Scene* scene : scenes_->loadedScenes())
        for (size_t i = 0; i < scene->objects_.size(); ++i)
            if (GameObject* o = scene->objects_[i].get(); o && o->live_ && !o->destroyed()) fn(*o);
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    std::string_view path = nameOrPath;
    bool rooted = !path.empty() && path[0] == '/';
    if (rooted) path.remove_prefix(1);
    // "/Canvas/Panel/Title" splits into "Canvas", matched against parentless objects because of
    // the leading slash, and "Panel/Title", looked up below it. Without a slash, first is the
    // whole name.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        // forEachObject cannot stop early, so once something is found the remaining objects are
        // passed over. An object that matches the first name but lacks the rest of the path does
        // not end the search.
        if (found || !o.activeInHierarchy() || o.name != first) return;
        if (rooted && o.transform().parent()) return;
        if (slash == std::string_view::npos) {
            found = &o;
        } else if (Transform* t = o.transform().find(path.substr(slash + 1));
                   t && t->gameObject().activeInHierarchy()) {
            found = &t->gameObject();
        }
    });
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag == tag) out.push_back(&o);
    });
    return out;
}

}  // namespace engine
