// Scene and template files: JSON (comments allowed) read into objects with components and field values.
//
// A scene file:
//   { "objects": [ OBJECT, ... ] }
// An OBJECT:
//   { "id": "player", "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//     "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//     "components": [ { "type": "Player_n", "id": "playerScript", "enabled": true,
//                       "fields": { "speed": 3, "target": {"$ref": "door"} } } ],
//     "children": [ OBJECT, ... ] }
// or an instance of a template (data/templates/<name>.json holds one OBJECT):
//   { "template": "Fade Overlay", "id": "fade", "name": ..., "position": ..., "active": ...,
//     "overrides": [ { "object": "inner id, or empty for the root", "component": "Fade",
//                      "fields": { ... } } ],
//     "components": [ ... extra components ... ], "children": [ ... extra children ... ] }
// Ids are unique within a file; inside a template instance "fade" the template's own id "image" is
// "fade/image" to the rest of the scene. A reference {"$ref": "id"} names an object, or a component that
// has that id; a component field takes the object's component of the field's type.
#include <nlohmann/json.hpp>

#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/files/files.h"
#include "engine/resources/json_file.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace engine {

using json = nlohmann::json;

namespace {

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Value toValue(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return Value();
        case json::value_t::boolean:
            return Value(j.get<bool>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return Value(j.get<double>());
        case json::value_t::string:
            return Value(j.get<std::string>());
        case json::value_t::array: {
            Value::Array a;
            for (auto& e : j) a.push_back(toValue(e));
            return Value(std::move(a));
        }
        case json::value_t::object: {
            Value::Members m;
            for (auto& [k, v] : j.items()) m.emplace_back(k, toValue(v));
            return Value(std::move(m));
        }
        default:
            return Value();
    }
}

// Parses a whole JSON file; a syntax error names the file, line and column.
json parseFile(const std::filesystem::path& file) {
    auto text = files::readFile(file);
    if (!text) throw SceneError(file.string() + ": cannot be read");
    std::string error;
    auto parsed = parseJson(*text, file.string(), error);
    if (!parsed) throw SceneError(error);
    return std::move(*parsed);
}

struct ComponentDesc {
    std::string type, id, place;
    bool enabled = true;
    Value fields;
};

struct OverrideDesc {
    std::string object, component, place;
    Value fields;
};

struct ObjectDesc {
    std::string id, name, tag, templateName, place;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position, scale;
    std::optional<float> rotation;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::vector<OverrideDesc> overrides;
};

float number(const json& j, const std::string& place) {
    if (!j.is_number()) throw SceneError(place + ": expected a number, got " + j.type_name());
    return j.get<float>();
}

Vec3 vector3(const json& j, const std::string& place, float defaultZ) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw SceneError(place + ": expected [x, y] or [x, y, z], got " + j.dump());
    return {number(j[0], place), number(j[1], place), j.size() > 2 ? number(j[2], place) : defaultZ};
}

void expectOnly(const json& j, std::initializer_list<const char*> keys, const std::string& place) {
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* key : keys) ok |= k == key;
        if (!ok) throw SceneError(place + ": unknown key \"" + k + "\"");
    }
}

std::string str(const json& j, const char* key, const std::string& place) {
    if (!j.contains(key)) return {};
    if (!j[key].is_string()) throw SceneError(place + ": \"" + key + "\" must be a string");
    return j[key].get<std::string>();
}

ObjectDesc parseObject(const json& j, const std::string& place) {
    if (!j.is_object()) throw SceneError(place + ": expected an object, got " + j.type_name());
    expectOnly(j,
               {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                "children", "template", "overrides"},
               place);
    ObjectDesc d;
    d.id = str(j, "id", place);
    d.name = str(j, "name", place);
    d.templateName = str(j, "template", place);
    d.tag = str(j, "tag", place);
    std::string where =
        place + (d.name.empty() ? (d.id.empty() ? "" : " \"" + d.id + "\"") : " \"" + d.name + "\"");
    d.place = where;
    if (!d.tag.empty() && !ProjectSettings::get().hasTag(d.tag))
        throw SceneError(where + ": tag \"" + d.tag + "\" is not defined in project.json");
    if (j.contains("layer")) {
        const json& l = j["layer"];
        if (l.is_string()) {
            int layer = ProjectSettings::get().layer(l.get<std::string>());
            if (layer < 0)
                throw SceneError(where + ": layer \"" + l.get<std::string>() + "\" is not defined");
            d.layer = layer;
        } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
            d.layer = l.get<int>();
        } else {
            throw SceneError(where + ": \"layer\" must be a layer name or a number from 0 to 31");
        }
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw SceneError(where + ": \"active\" must be true or false");
        d.active = j["active"].get<bool>();
    }
    if (j.contains("position")) d.position = vector3(j["position"], where + " position", 0);
    if (j.contains("scale")) d.scale = vector3(j["scale"], where + " scale", 1);
    if (j.contains("rotation")) d.rotation = number(j["rotation"], where + " rotation");
    if (j.contains("components")) {
        if (!j["components"].is_array()) throw SceneError(where + ": \"components\" must be an array");
        int i = 0;
        for (auto& c : j["components"]) {
            std::string cp = where + " > components[" + std::to_string(i++) + "]";
            if (!c.is_object()) throw SceneError(cp + ": expected an object");
            expectOnly(c, {"type", "id", "enabled", "fields"}, cp);
            ComponentDesc cd;
            cd.type = str(c, "type", cp);
            if (cd.type.empty()) throw SceneError(cp + ": a component needs a \"type\"");
            cd.id = str(c, "id", cp);
            cd.place = cp + " (" + cd.type + ")";
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) throw SceneError(cp + ": \"enabled\" must be true or false");
                cd.enabled = c["enabled"].get<bool>();
            }
            if (c.contains("fields")) {
                if (!c["fields"].is_object()) throw SceneError(cp + ": \"fields\" must be an object");
                cd.fields = toValue(c["fields"]);
            }
            d.components.push_back(std::move(cd));
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) throw SceneError(where + ": \"children\" must be an array");
        int i = 0;
        for (auto& c : j["children"])
            d.children.push_back(parseObject(c, where + " > children[" + std::to_string(i++) + "]"));
    }
    if (j.contains("overrides")) {
        if (d.templateName.empty()) throw SceneError(where + ": \"overrides\" only go with \"template\"");
        if (!j["overrides"].is_array()) throw SceneError(where + ": \"overrides\" must be an array");
        int i = 0;
        for (auto& o : j["overrides"]) {
            std::string op = where + " > overrides[" + std::to_string(i++) + "]";
            if (!o.is_object()) throw SceneError(op + ": expected an object");
            expectOnly(o, {"object", "component", "fields"}, op);
            OverrideDesc od;
            od.object = str(o, "object", op);
            od.component = str(o, "component", op);
            od.place = op;
            if (!o.contains("fields") || !o["fields"].is_object())
                throw SceneError(op + ": needs \"fields\" {...}");
            od.fields = toValue(o["fields"]);
            d.overrides.push_back(std::move(od));
        }
    }
    return d;
}

// Builds object descriptions into a scene, then sets every field once all objects exist.
class Builder : public FieldContext {
  public:
    Builder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

    GameObject* build(const ObjectDesc& d, Transform* parent, const std::string& scope) {
        if (!d.templateName.empty()) return buildInstance(d, parent, scope);
        GameObject* o = scene_.newObject(d.name.empty() ? (d.id.empty() ? "GameObject" : d.id) : d.name);
        made_.push_back(o);
        if (parent) o->transform().setParent(parent, false);
        applyObject(d, *o, scope);
        for (auto& c : d.components) addComponent(c, *o, scope);
        for (auto& child : d.children) build(child, &o->transform(), scope);
        return o;
    }

    void applyFields() {
        for (auto& p : pending_) {
            scope_ = p.scope;
            const TypeInfo* info = Registry::instance().of(*p.component);
            if (!p.fields->isObject()) continue;
            for (auto& [key, value] : p.fields->asObject()) {
                const FieldInfo* f = info->field(key);
                if (!f) {
                    fail(p.place + " > field \"" + key + "\": " + info->name + " has no such field");
                    continue;
                }
                try {
                    f->read(*p.component, value, *this);
                } catch (const FieldError& e) {
                    fail(p.place + " > field \"" + key + "\": " + e.what());
                }
            }
        }
        pending_.clear();
    }

    GameObject* object(const std::string& id) override {
        if (auto it = objects_.find(scope_ + id); it != objects_.end()) return it->second;
        if (auto it = objects_.find(id); it != objects_.end()) return it->second;
        throw FieldError("no object with id \"" + id + "\"");
    }
    Component* component(const std::string& id) override {
        if (auto it = components_.find(scope_ + id); it != components_.end()) return it->second;
        if (auto it = components_.find(id); it != components_.end()) return it->second;
        return nullptr;
    }

    // Prefixed with the file unless the message already starts with it (a JSON error names its place).
    void fail(const std::string& message) {
        errors_.push_back(message.starts_with(file_ + ":") ? message : file_ + ": " + message);
    }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<GameObject*>& made() const { return made_; }

    std::function<const ObjectDesc*(const std::string&, std::string&)> findTemplate;

  private:
    struct Pending {
        Component* component;
        const Value* fields;
        std::string scope, place;
    };

    void remember(const std::string& id, const std::string& scope, const std::string& place, GameObject* o,
                  Component* c) {
        if (id.empty()) return;
        std::string key = scope + id;
        if (objects_.count(key) || components_.count(key)) {
            fail(place + ": id \"" + key + "\" is used twice");
            return;
        }
        if (o) objects_[key] = o;
        if (c) components_[key] = c;
    }

    void applyObject(const ObjectDesc& d, GameObject& o, const std::string& scope) {
        remember(d.id, scope, d.place, &o, nullptr);
        if (!d.name.empty()) o.name = d.name;
        if (!d.tag.empty()) o.tag = d.tag;
        if (d.layer) o.layer = *d.layer;
        if (d.position) o.transform().setLocalPosition(*d.position);
        if (d.rotation) o.transform().setLocalRotation(*d.rotation);
        if (d.scale) o.transform().setLocalScale(*d.scale);
        if (d.active) o.setActive(*d.active);
    }

    void addComponent(const ComponentDesc& c, GameObject& o, const std::string& scope) {
        const TypeInfo* info = Registry::instance().byName(c.type);
        if (!info) {
            fail(c.place + ": unknown component type \"" + c.type + "\"");
            return;
        }
        if (!info->create) {
            fail(c.place + ": component type \"" + c.type + "\" cannot be created");
            return;
        }
        Component* comp = o.addComponent(info->create());
        comp->setEnabled(c.enabled);
        remember(c.id, scope, c.place, nullptr, comp);
        pending_.push_back({comp, &c.fields, scope, c.place});
    }

    GameObject* buildInstance(const ObjectDesc& d, Transform* parent, const std::string& scope) {
        std::string error;
        const ObjectDesc* t = findTemplate ? findTemplate(d.templateName, error) : nullptr;
        if (!t) {
            fail(d.place + ": template \"" + d.templateName + "\" " + (error.empty() ? "not found" : error));
            return nullptr;
        }
        if (++depth_ > 16) {
            fail(d.place + ": templates nest too deeply (does \"" + d.templateName + "\" contain itself?)");
            --depth_;
            return nullptr;
        }
        std::string inner = scope + (d.id.empty() ? "#" + std::to_string(++anonymous_) : d.id) + "/";
        GameObject* root = build(*t, parent, inner);
        --depth_;
        if (!root) return nullptr;
        ObjectDesc own = d;
        own.templateName.clear();
        applyObject(own, *root, scope);
        for (auto& c : d.components) addComponent(c, *root, scope);
        for (auto& child : d.children) build(child, &root->transform(), scope);
        for (auto& ov : d.overrides) {
            GameObject* target = root;
            if (!ov.object.empty()) {
                auto it = objects_.find(inner + ov.object);
                if (it == objects_.end()) {
                    fail(ov.place + ": template \"" + d.templateName + "\" has no object with id \"" +
                         ov.object + "\"");
                    continue;
                }
                target = it->second;
            }
            Component* comp = target->componentByTypeName(ov.component);
            if (!comp) {
                fail(ov.place + ": object \"" + target->name + "\" has no component \"" + ov.component +
                     "\"");
                continue;
            }
            pending_.push_back({comp, &ov.fields, scope, ov.place + " (" + ov.component + ")"});
        }
        return root;
    }

    Scene& scene_;
    std::string file_;
    std::string scope_;
    std::unordered_map<std::string, GameObject*> objects_;
    std::unordered_map<std::string, Component*> components_;
    std::vector<Pending> pending_;
    std::vector<std::string> errors_;
    std::vector<GameObject*> made_;
    int anonymous_ = 0;
    int depth_ = 0;
};

// Parsed templates, kept for the run (they are small and instantiated often).
std::map<std::string, std::unique_ptr<ObjectDesc>, std::less<>>& templateCache() {
    static std::map<std::string, std::unique_ptr<ObjectDesc>, std::less<>> cache;
    return cache;
}

const ObjectDesc* loadTemplate(const std::string& name, std::string& error) {
    auto& cache = templateCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    auto file = SceneManager::templatePath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not found (" + file.string() + ")";
        return nullptr;
    }
    try {
        json j = parseFile(file);
        auto desc = std::make_unique<ObjectDesc>(parseObject(j, file.string() + ": template"));
        auto* raw = desc.get();
        cache[name] = std::move(desc);
        return raw;
    } catch (const SceneError& e) {
        error = std::string("is malformed: ") + e.what();
        return nullptr;
    }
}

void discard(Scene& scene, const std::vector<GameObject*>& made) {
    // Never woken: free without any lifecycle call, children before parents.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        GameObject* o = *it;
        if (Transform* p = o->transform().parent()) {
            // detach so the parent's child list never holds a freed transform
            o->transform().setParent(nullptr, false);
            (void)p;
        }
        scene.release(*o);
    }
}

void reportErrors(const std::vector<std::string>& errors, const std::string& what) {
    const size_t shown = std::min<size_t>(errors.size(), 20);
    for (size_t i = 0; i < shown; ++i) log::error(errors[i]);
    if (errors.size() > shown) log::error("... and {0} more errors", errors.size() - shown);
    log::error("{0} was not loaded", what);
}

}  // namespace

std::unique_ptr<Scene> SceneManager::build(const std::filesystem::path& file, const std::string& name) {
    auto scene = std::make_unique<Scene>(name, indexOf(name));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        loadFailure_ = "Scene \"" + name + "\" could not be loaded: no file " + file.string();
        log::error(loadFailure_);
        return nullptr;
    }
    Builder builder(*scene, file.string());
    builder.findTemplate = loadTemplate;
    try {
        json j = parseFile(file);
        if (!j.is_object())
            throw SceneError(file.string() + ": a scene file holds an object {\"objects\": [...]}");
        expectOnly(j, {"objects"}, file.string());
        if (!j.contains("objects") || !j["objects"].is_array())
            throw SceneError(file.string() + ": \"objects\" must be an array");
        std::vector<ObjectDesc> descs;
        int i = 0;
        for (auto& o : j["objects"]) descs.push_back(parseObject(o, "objects[" + std::to_string(i++) + "]"));
        for (auto& d : descs) builder.build(d, nullptr, "");
        builder.applyFields();
    } catch (const SceneError& e) {
        builder.fail(e.what());
    }
    if (!builder.errors().empty()) {
        discard(*scene, builder.made());
        reportErrors(builder.errors(), "Scene \"" + name + "\"");
        loadFailure_ = "Scene \"" + name + "\" could not be loaded: " + builder.errors().front();
        return nullptr;
    }
    return scene;
}

GameObject* SceneManager::instantiateTemplate(std::string_view templateName, Scene& scene,
                                              Transform* parent) {
    std::string error;
    const ObjectDesc* desc = loadTemplate(std::string(templateName), error);
    if (!desc) {
        log::error("Template \"{0}\" {1}", templateName, error);
        return nullptr;
    }
    Builder builder(scene, templatePath(templateName).string());
    builder.findTemplate = loadTemplate;
    GameObject* root = builder.build(*desc, nullptr, "");
    builder.applyFields();
    if (!builder.errors().empty() || !root) {
        discard(scene, builder.made());
        reportErrors(builder.errors(), "Template \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    if (parent) root->transform().setParent(parent, false);
    return root;
}

bool SceneManager::reloadBuildList() {
    buildList_.clear();
    buildListFailure_.clear();
    auto file = files::dataPath() / "scenes" / "build.json";
    try {
        json j = parseFile(file);
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            throw SceneError(file.string() + ": expected {\"scenes\": [\"name\", ...]}");
        int i = 0;
        for (auto& s : j["scenes"]) {
            if (!s.is_string())
                throw SceneError(file.string() + ": scenes[" + std::to_string(i) + "] must be a scene name");
            buildList_.push_back(s.get<std::string>());
            ++i;
        }
        return true;
    } catch (const SceneError& e) {
        log::error(e.what());
        buildListFailure_ = e.what();
        buildList_.clear();
        return false;
    }
}

// ---- Project settings ----------------------------------------------------------------------------------

const ProjectSettings& ProjectSettings::get() {
    static ProjectSettings settings = [] {
        ProjectSettings s;
        s.layers_[0] = "Default";
        s.tags_ = {"Untagged"};
        s.sortingLayers_ = {"Default"};
        auto file = files::dataPath() / "project.json";
        try {
            json j = parseFile(file);
            if (j.contains("layers")) {
                for (auto& [k, v] : j["layers"].items()) {
                    int index = std::stoi(k);
                    if (index >= 0 && index < 32 && v.is_string()) s.layers_[index] = v.get<std::string>();
                }
            }
            if (j.contains("tags"))
                for (auto& t : j["tags"]) s.tags_.push_back(t.get<std::string>());
            if (j.contains("sortingLayers")) {
                s.sortingLayers_.clear();
                for (auto& t : j["sortingLayers"]) s.sortingLayers_.push_back(t.get<std::string>());
            }
        } catch (const std::exception& e) {
            log::error("Project settings could not be read: {0}", e.what());
        }
        return s;
    }();
    return settings;
}

int ProjectSettings::layer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!layers_[i].empty() && layers_[i] == name) return i;
    return -1;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int ProjectSettings::mask(std::initializer_list<std::string_view> names) const {
    int m = 0;
    for (auto n : names)
        if (int l = layer(n); l >= 0) m |= 1 << l;
    return m;
}

}  // namespace engine
