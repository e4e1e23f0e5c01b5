// Scenes: the objects loaded from one scene file, the build list that numbers the scenes, and the scene
// manager that loads (replacing, additively, asynchronously) and unloads them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class ObjectHost;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> rootObjects() const;
    // Every object of the scene, in creation order.
    std::vector<GameObject*> objects() const;
    size_t objectCount() const { return count_; }

    // Makes a new, not yet woken object in this scene.
    GameObject* newObject(std::string name);
    // Moves an object and its descendants into this scene.
    void adopt(GameObject& object);
    // Frees one object at once, without any lifecycle call (its children must be gone already).
    void release(GameObject& object);

  private:
    friend class Engine;
    friend class SceneManager;
    void compact();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // nullptr where destroyed
    size_t count_ = 0;
};

// Progress of an asynchronous load. Progress stops at 0.9 until allowSceneActivation is true.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
};

enum class LoadMode { Single, Additive };

// Static state of a game class that must not outlive a scene: reset to its initial value whenever a scene
// replaces the loaded ones.
class SceneStatics {
  public:
    static void onReset(std::function<void()> reset);
    static void resetAll();
};

template <class T>
class SceneStatic {
  public:
    SceneStatic(T initial = T{}) : initial_(initial), value_(initial) {
        SceneStatics::onReset([this] { value_ = initial_; });
    }
    SceneStatic& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    T* operator->() { return &value_; }

  private:
    T initial_;
    T value_;
};

class SceneManager {
  public:
    explicit SceneManager(ObjectHost& host);
    ~SceneManager();

    // The build list (data/scenes/build.json): index <-> name.
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    std::string nameOf(int buildIndex) const;
    int indexOf(std::string_view name) const;  // -1 when not in the list
    bool reloadBuildList();

    // Requests that take effect at the end of the frame. A scene that fails to load leaves the current
    // ones running and logs why (see loadFailure).
    void loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    void loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    void unloadScene(std::string_view name);

    // Loads at once (outside the frame); false when the scene could not be loaded.
    bool loadNow(std::string_view name, LoadMode mode = LoadMode::Single);
    bool loadFileNow(const std::filesystem::path& file, LoadMode mode = LoadMode::Single);

    // Why the last scene load failed, in one line that names the file and the place; "" when none has
    // failed since a scene last loaded. The app shows it in place of a scene that never comes.
    const std::string& loadFailure() const { return loadFailure_; }

    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* scene) { active_ = scene; }
    Scene* sceneByName(std::string_view name) const;
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;

    // Builds a template (data/templates/<name>.json) into a scene as live objects; nullptr on error.
    GameObject* instantiateTemplate(std::string_view templateName, Scene& scene, Transform* parent);

    // Runs the requests made during the frame (phase 10).
    void processRequests();

    static std::filesystem::path scenePath(std::string_view name);
    static std::filesystem::path templatePath(std::string_view name);

  private:
    struct Request {
        std::string name;
        std::filesystem::path file;
        LoadMode mode;
        bool unload = false;
        std::shared_ptr<AsyncOperation> async;
        std::unique_ptr<Scene> staged;  // built and waiting for activation
    };
    std::unique_ptr<Scene> build(const std::filesystem::path& file, const std::string& name);
    void activate(std::unique_ptr<Scene> scene, LoadMode mode);
    void unloadNow(Scene& scene);
    void enqueue(std::string name, LoadMode mode, std::shared_ptr<AsyncOperation> async);

    ObjectHost& host_;
    std::vector<std::string> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Request> requests_;
    std::string buildListFailure_;  // why the build list could not be read
    std::string loadFailure_;
};

// Layers and tags from data/project.json.
class ProjectSettings {
  public:
    static const ProjectSettings& get();
    int layer(std::string_view name) const;  // -1 when unknown
    bool hasTag(std::string_view tag) const;
    const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }
    // Bit mask of the named layers; unknown names add nothing.
    int mask(std::initializer_list<std::string_view> names) const;

    std::vector<std::string> layers_ = std::vector<std::string>(32);
    std::vector<std::string> tags_;
    std::vector<std::string> sortingLayers_;
};

}  // namespace engine
