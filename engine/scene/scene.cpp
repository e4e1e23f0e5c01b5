// Scenes, the build list, the scene manager's requests, and scene-lifetime statics.
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/files/files.h"

namespace engine {

namespace {
// A reparented object follows its parent into the parent's scene.
[[maybe_unused]] const bool movesInstalled = (
    detail::moveToScene = [](GameObject& object, Scene& scene) { scene.adopt(object); }, true);

const TraceEvent kSceneLoaded{"scene", {"name", "index"}};
}  // namespace

// ---- Scene ------------------------------------------------------------------------------------------------

Scene::~Scene() = default;

// The result is a fresh list, so unloadNow and the destructor can destroy roots while they walk
// it. Null slots, left where an object was released or adopted elsewhere, are skipped.
std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    out.reserve(count_);
    for (auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

GameObject* Scene::newObject(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    object->scene_ = this;
    // Taken before the push, the size is the slot the object is about to fill: with 3 slots,
    // emptied ones included, it gets index 3.
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    ++count_;
    // Growth of the vector moves the owning pointers and not the objects, so this raw pointer
    // stays good until the object is freed.
    return objects_.back().get();
}

// Ownership moves from the old scene's slot to a new one at the end of this scene. An object
// already here keeps its slot, but its children are still visited, as they may belong elsewhere.
void Scene::adopt(GameObject& object) {
    if (object.scene_ != this) {
        Scene* from = object.scene_;
        std::unique_ptr<GameObject> owned;
        // The stored index is trusted only if that slot really holds this object; otherwise
        // nothing is moved and neither count changes.
        if (from && object.sceneIndex_ < from->objects_.size() &&
            from->objects_[object.sceneIndex_].get() == &object) {
            owned = std::move(from->objects_[object.sceneIndex_]);
            --from->count_;
        }
        if (owned) {
            object.scene_ = this;
            object.sceneIndex_ = objects_.size();
            objects_.push_back(std::move(owned));
            ++count_;
        }
    }
    for (Transform* child : object.transform().children()) adopt(child->gameObject());
}

// The slot is emptied but not erased, because erasing it would shift later objects and make their
// sceneIndex_ wrong. An object that is not in its slot is ignored.
void Scene::release(GameObject& object) {
    if (object.sceneIndex_ < objects_.size() && objects_[object.sceneIndex_].get() == &object) {
        objects_[object.sceneIndex_].reset();
        --count_;
    }
}

// Closes the gaps in place and keeps the creation order: [A, null, C] becomes [A, C], and C's
// sceneIndex_ goes from 2 to 1. Equal count and size mean there is no gap.
void Scene::compact() {
    if (count_ == objects_.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]) {
            objects_[i]->sceneIndex_ = out;
            objects_[out++] = std::move(objects_[i]);
        }
    objects_.resize(out);
}

// ---- Statics ----------------------------------------------------------------------------------------------

namespace {
// The list is built on first use, so a static initialiser in another source file can register
// before this file's own statics are set up.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void SceneStatics::onReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void SceneStatics::resetAll() {
    for (auto& r : resets()) r();
}

// ---- Scene manager ----------------------------------------------------------------------------------------

SceneManager::SceneManager(ObjectHost& host) : host_(host) {
    // It is kept outside scenes_, so a Single load does not destroy its objects and sceneByName
    // does not find it.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    reloadBuildList();
}

SceneManager::~SceneManager() {
    while (!scenes_.empty()) unloadNow(*scenes_.back());
    for (GameObject* root : persistent_->rootObjects()) host_.destroyImmediate(root);
}

std::filesystem::path SceneManager::scenePath(std::string_view name) {
    return files::dataPath() / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path SceneManager::templatePath(std::string_view name) {
    return files::dataPath() / "templates" / (std::string(name) + ".json");
}

std::string SceneManager::nameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return buildList_[buildIndex];
}

int SceneManager::indexOf(std::string_view name) const {
    for (int i = 0; i < sceneCount(); ++i)
        if (buildList_[i] == name) return i;
    return -1;
}

Scene* SceneManager::sceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

void SceneManager::enqueue(std::string name, LoadMode mode, std::shared_ptr<AsyncOperation> async) {
    Request r;
    r.name = std::move(name);
    r.file = scenePath(r.name);
    r.mode = mode;
    r.async = std::move(async);
    requests_.push_back(std::move(r));
}

void SceneManager::loadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        // The failure is recorded here because no request is queued that could report it later. An
        // unreadable build list leaves zero scenes, so its own error is given as the cause.
        loadFailure_ = "Scene with build index " + std::to_string(buildIndex) + " could not be loaded: " +
                       (buildListFailure_.empty() ? "the build list has " + std::to_string(sceneCount()) + " scenes"
                                                  : buildListFailure_);
        log::error(loadFailure_);
        return;
    }
    enqueue(buildList_[buildIndex], mode, nullptr);
}

void SceneManager::loadScene(std::string_view name, LoadMode mode) {
    enqueue(std::string(name), mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("Scene with build index {0} could not be loaded: the build list has {1} scenes",
                   buildIndex, sceneCount());
        // The operation comes back already finished, so a caller that polls isDone does not wait
        // for a load that was not queued.
        op->failed = op->isDone = true;
        return op;
    }
    enqueue(buildList_[buildIndex], mode, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    enqueue(std::string(name), mode, op);
    return op;
}

void SceneManager::unloadScene(std::string_view name) {
    Request r;
    r.name = std::string(name);
    r.unload = true;
    // Request::mode has no default value, so it is set here although the unload branch does not
    // read it.
    r.mode = LoadMode::Additive;
    requests_.push_back(std::move(r));
}

bool SceneManager::loadNow(std::string_view name, LoadMode mode) {
    auto scene = build(scenePath(name), std::string(name));
    if (!scene) return false;
    activate(std::move(scene), mode);
    return true;
}

bool SceneManager::loadFileNow(const std::filesystem::path& file, LoadMode mode) {
    auto scene = build(file, file.stem().string());
    if (!scene) return false;
    activate(std::move(scene), mode);
    return true;
}

void SceneManager::processRequests() {
    // The queue is taken out first, so requests made by objects woken in this loop land in
    // requests_ and wait for the next call.
    std::vector<Request> pending = std::move(requests_);
    requests_.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
        Request& r = pending[i];
        if (r.unload) {
            if (Scene* s = sceneByName(r.name))
                unloadNow(*s);
            else
                log::warning("Scene to unload is not loaded: {0}", r.name);
            continue;
        }
        // A held request returns with its scene still staged, so the file is not read again.
        if (!r.staged) {
            r.staged = build(r.file, r.name);
            if (!r.staged) {
                if (r.async) r.async->failed = r.async->isDone = true;
                continue;
            }
            if (r.async) r.async->progress = 0.9f;
        }
        if (r.async && !r.async->allowSceneActivation) {
            requests_.push_back(std::move(r));  // held until released
            continue;
        }
        activate(std::move(r.staged), r.mode);
        if (r.async) {
            r.async->progress = 1;
            r.async->isDone = true;
        }
    }
    // Slots are renumbered here, after the unloads and wakes of this pass.
    for (auto& s : scenes_) s->compact();
    persistent_->compact();
}

// The order matters: old scenes are unloaded first, then statics are reset so that teardown still
// sees their old values, and the new objects wake last, when their scene is listed and its active
// state settled.
void SceneManager::activate(std::unique_ptr<Scene> scene, LoadMode mode) {
    if (mode == LoadMode::Single) {
        while (!scenes_.empty()) unloadNow(*scenes_.back());
        SceneStatics::resetAll();
    }
    loadFailure_.clear();
    Scene* raw = scene.get();
    // A scene built while its name was missing from the build list is looked up again, as the list
    // may have been reloaded since.
    if (raw->buildIndex() < 0) raw->buildIndex_ = indexOf(raw->name());
    scenes_.push_back(std::move(scene));
    if (mode == LoadMode::Single || !active_) active_ = raw;
    kSceneLoaded.emit(raw->name(), raw->buildIndex());
    host_.wakeObjects(raw->rootObjects());
}

// The host is told first, while the scene's objects still exist.
void SceneManager::unloadNow(Scene& scene) {
    host_.sceneUnloading(scene);
    for (GameObject* root : scene.rootObjects()) host_.destroyImmediate(root);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    // Holding the scene here keeps it alive past the erase; it is freed on return, after active_
    // has been moved off it.
    std::unique_ptr<Scene> gone = std::move(*it);
    scenes_.erase(it);
    if (active_ == gone.get()) active_ = scenes_.empty() ? nullptr : scenes_.back().get();
}

}  // namespace engine
