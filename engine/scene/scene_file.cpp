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
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/files/files.h"
#include "engine/resources/data_file.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// Where a description stands: its file and its line and column there.
struct Where {
    // Descriptions from one file share a single copy of its name.
    std::shared_ptr<const std::string> file;
    int line = 0, column = 0;

    static Where of(const DataNode& node, const std::shared_ptr<const std::string>& file) {
        return {file, node.line(), node.column()};
    }
    std::string text(const std::string& place, const std::string& message) const {
        return DataError(file ? *file : std::string(), line, column, place, message).what();
    }
};

// The position is that of the value, not of the key, so a field error points at what was written
// for the field.
struct FieldDesc {
    std::string key;
    Value value;
    Where at;
};

// The place is a readable path for error messages, such as objects[0] "Player" > components[1]
// (Fade).
struct ComponentDesc {
    std::string type, id, place;
    bool enabled = true;
    std::vector<FieldDesc> fields;
    Where at;
};

struct OverrideDesc {
    std::string object, component, place;
    std::vector<FieldDesc> fields;
    Where at;
};

// The optional members tell "not given" from a given value. A template instance needs this:
// without a position it keeps the template's, while an explicit [0, 0, 0] replaces it.
struct ObjectDesc {
    std::string id, name, tag, templateName, place;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position, scale;
    std::optional<float> rotation;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::vector<OverrideDesc> overrides;
    Where at;
};

// The default fills a missing z: [1, 2] gives (1, 2, 0) for a position and (1, 2, 1) for a scale,
// where 0 would flatten the object.
Vec3 vector3(const DataNode& j, const std::string& place, float defaultZ) {
    if (!j.isArray() || j.items(place).size() < 2 || j.items(place).size() > 3)
        j.fail(place, "expected [x, y] or [x, y, z], got " + j.dump());
    const auto& a = j.items(place);
    auto at = [&](size_t i) { return static_cast<float>(a[i].number(place)); };
    return {at(0), at(1), a.size() > 2 ? at(2) : defaultZ};
}

// Values are converted here without a check against the component's fields. That waits for
// Builder::applyFields, where the component and its type information are at hand.
std::vector<FieldDesc> fieldsOf(const DataNode& fields, const std::string& place,
                                const std::shared_ptr<const std::string>& file) {
    if (!fields.isObject()) fields.fail(place, "\"fields\" must be an object");
    std::vector<FieldDesc> out;
    for (auto& [key, value] : fields.members(place))
        out.push_back({key, value.toValue(), Where::of(value, file)});
    return out;
}

ObjectDesc parseObject(const DataNode& j, const std::string& place,
                       const std::shared_ptr<const std::string>& file);

void parseComponents(const DataNode& list, ObjectDesc& d, const std::shared_ptr<const std::string>& file) {
    if (!list.isArray()) list.fail(d.place, "\"components\" must be an array");
    int i = 0;
    for (auto& c : list.items(d.place)) {
        std::string cp = d.place + " > components[" + std::to_string(i++) + "]";
        if (!c.isObject()) c.fail(cp, "expected an object");
        // A misspelt key is reported here; otherwise it would be dropped silently and the
        // component would keep its default.
        c.expectOnly({"type", "id", "enabled", "fields"}, cp);
        ComponentDesc cd;
        cd.at = Where::of(c, file);
        cd.type = c.optionalText("type", cp);
        if (cd.type.empty()) c.fail(cp, "a component needs a \"type\"");
        cd.id = c.optionalText("id", cp);
        cd.place = cp + " (" + cd.type + ")";
        if (const DataNode* e = c.find("enabled")) {
            if (!e->isBool()) e->fail(cp, "\"enabled\" must be true or false");
            cd.enabled = e->boolean(cp);
        }
        if (const DataNode* f = c.find("fields")) cd.fields = fieldsOf(*f, cp, file);
        d.components.push_back(std::move(cd));
    }
}

void parseOverrides(const DataNode& list, ObjectDesc& d, const std::shared_ptr<const std::string>& file) {
    // This relies on parseObject having read "template" before it gets to the overrides.
    if (d.templateName.empty()) list.fail(d.place, "\"overrides\" only go with \"template\"");
    if (!list.isArray()) list.fail(d.place, "\"overrides\" must be an array");
    int i = 0;
    for (auto& o : list.items(d.place)) {
        std::string op = d.place + " > overrides[" + std::to_string(i++) + "]";
        if (!o.isObject()) o.fail(op, "expected an object");
        o.expectOnly({"object", "component", "fields"}, op);
        OverrideDesc od;
        od.at = Where::of(o, file);
        od.object = o.optionalText("object", op);
        od.component = o.optionalText("component", op);
        od.place = op;
        const DataNode* f = o.find("fields");
        if (!f || !f->isObject()) o.fail(op, "needs \"fields\" {...}");
        od.fields = fieldsOf(*f, op, file);
        d.overrides.push_back(std::move(od));
    }
}

// The object's layer: a layer name of the project or a number from 0 to 31.
int layerOf(const DataNode& l, const std::string& where) {
    // A name goes through the project settings and a number is taken as it is, so a numbered layer
    // needs no name there. 31 is accepted; 32 and 2.5 are refused.
    if (l.isString()) {
        int layer = ProjectSettings::get().layer(l.text(where));
        if (layer < 0) l.fail(where, "layer \"" + l.text(where) + "\" is not defined");
        return layer;
    }
    if (l.isWhole() && l.number(where) >= 0 && l.number(where) < 32) return l.whole(where);
    l.fail(where, "\"layer\" must be a layer name or a number from 0 to 31");
}

// Checks the shape of one object and, by recursion, of its children, without creating anything.
// Tags and layers are checked here against the project settings; component types, template names
// and repeated ids are left to Builder. The first fault ends the parse of the file.
ObjectDesc parseObject(const DataNode& j, const std::string& place,
                       const std::shared_ptr<const std::string>& file) {
    if (!j.isObject()) j.fail(place, std::string("expected an object, got ") + j.kindName());
    j.expectOnly({"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                  "children", "template", "overrides"},
                 place);
    ObjectDesc d;
    d.at = Where::of(j, file);
    d.id = j.optionalText("id", place);
    d.name = j.optionalText("name", place);
    d.templateName = j.optionalText("template", place);
    d.tag = j.optionalText("tag", place);
    // The name is preferred over the id as a label: objects[0] with the name "Player" becomes
    // objects[0] "Player", and with neither it stays objects[0]. Children and components extend
    // this path.
    std::string where =
        place + (d.name.empty() ? (d.id.empty() ? "" : " \"" + d.id + "\"") : " \"" + d.name + "\"");
    d.place = where;
    if (!d.tag.empty() && !ProjectSettings::get().hasTag(d.tag))
        j.at("tag", where).fail(where, "tag \"" + d.tag + "\" is not defined in project.json");
    if (const DataNode* l = j.find("layer")) d.layer = layerOf(*l, where);
    if (const DataNode* a = j.find("active")) {
        if (!a->isBool()) a->fail(where, "\"active\" must be true or false");
        d.active = a->boolean(where);
    }
    if (const DataNode* p = j.find("position")) d.position = vector3(*p, where + " position", 0);
    if (const DataNode* s = j.find("scale")) d.scale = vector3(*s, where + " scale", 1);
    if (const DataNode* r = j.find("rotation"))
        d.rotation = static_cast<float>(r->number(where + " rotation"));
    if (const DataNode* c = j.find("components")) parseComponents(*c, d, file);
    if (const DataNode* c = j.find("children")) {
        if (!c->isArray()) c->fail(where, "\"children\" must be an array");
        int i = 0;
        for (auto& child : c->items(where))
            d.children.push_back(
                parseObject(child, where + " > children[" + std::to_string(i++) + "]", file));
    }
    if (const DataNode* o = j.find("overrides")) parseOverrides(*o, d, file);
    return d;
}

// Builds object descriptions into a scene, then sets every field once all objects exist.
class Builder : public FieldContext {
  public:
    // One Builder serves one scene file or one template instantiation, since the id maps, pending
    // fields and errors all belong to that single build.
    explicit Builder(Scene& scene) : scene_(scene) {}

    // Creates the object, then its components, then its children. Field values are only queued,
    // with pointers into the description, so the description must stay alive and unmoved until
    // applyFields has run. Returns nullptr only for a template instance that could not be built.
    GameObject* build(const ObjectDesc& d, Transform* parent, const std::string& scope) {
        if (!d.templateName.empty()) return buildInstance(d, parent, scope);
        GameObject* o = scene_.newObject(d.name.empty() ? (d.id.empty() ? "GameObject" : d.id) : d.name);
        // Parents are recorded before their children, and discard depends on that order.
        made_.push_back(o);
        // The parent is set before applyObject writes the position, rotation and scale, because
        // those are local to it.
        if (parent) o->transform().setParent(parent, false);
        applyObject(d, *o, scope);
        for (auto& c : d.components) addComponent(c, *o, scope);
        for (auto& child : d.children) build(child, &o->transform(), scope);
        return o;
    }

    // Works through the queue in the order it was filled, so a later entry for the same field
    // wins. A bad field is recorded and the loop goes on, so one run reports them all.
    void applyFields() {
        for (auto& p : pending_) {
            // object() and component() are called back from the field's read and get only an id,
            // so the scope of the current entry is handed to them through this member.
            scope_ = p.scope;
            const TypeInfo* info = Registry::instance().of(*p.component);
            for (const FieldDesc& field : *p.fields) {
                const std::string place = p.place + " > field \"" + field.key + "\"";
                const FieldInfo* f = info->field(field.key);
                if (!f) {
                    fail(field.at, place, info->name + " has no such field");
                    continue;
                }
                try {
                    f->read(*p.component, field.value, *this);
                } catch (const FieldError& e) {
                    fail(field.at, place, e.what());
                }
            }
        }
        pending_.clear();
    }

    // The id is tried within the current scope first, then as a full id. With scope "fade/", a
    // reference to "image" finds "fade/image" before a top-level "image". Scopes in between are
    // not tried: from "a/b/", the lookups are "a/b/image" and "image". An unknown id throws, and
    // applyFields turns that into an error with its position.
    GameObject* object(const std::string& id) override {
        if (auto it = objects_.find(scope_ + id); it != objects_.end()) return it->second;
        if (auto it = objects_.find(id); it != objects_.end()) return it->second;
        throw FieldError("no object with id \"" + id + "\"");
    }
    // The lookup order is that of object(), but an unknown id gives nullptr instead of throwing,
    // which leaves the decision to the caller.
    Component* component(const std::string& id) override {
        if (auto it = components_.find(scope_ + id); it != components_.end()) return it->second;
        if (auto it = components_.find(id); it != components_.end()) return it->second;
        return nullptr;
    }

    void fail(const Where& at, const std::string& place, const std::string& message) {
        errors_.push_back(at.text(place, message));
    }
    void fail(const DataError& e) { errors_.push_back(e.what()); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<GameObject*>& made() const { return made_; }

    std::function<const ObjectDesc*(const std::string&, std::string&)> findTemplate;

  private:
    // The field list is borrowed, not copied. It belongs to a parsed scene description or a cached
    // template.
    struct Pending {
        Component* component;
        const std::vector<FieldDesc>* fields;
        std::string scope, place;
    };

    // Objects and components share one set of ids, so an object "door" and a component "door" in
    // the same scope clash. The first holder keeps the id and the second is reported. An empty id
    // is not recorded, so the thing cannot be referred to.
    void remember(const std::string& id, const std::string& scope, const Where& at, const std::string& place,
                  GameObject* o, Component* c) {
        if (id.empty()) return;
        std::string key = scope + id;
        if (objects_.count(key) || components_.count(key)) {
            fail(at, place, "id \"" + key + "\" is used twice");
            return;
        }
        if (o) objects_[key] = o;
        if (c) components_[key] = c;
    }

    // For a template instance this runs twice on the same root: first with the template's
    // description, then with the instance's. What the instance leaves out is not touched, so the
    // template's value stays.
    void applyObject(const ObjectDesc& d, GameObject& o, const std::string& scope) {
        remember(d.id, scope, d.at, d.place, &o, nullptr);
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
            fail(c.at, c.place, "unknown component type \"" + c.type + "\"");
            return;
        }
        // A type can be registered without a way to create it; calling the empty function would
        // fail, so it is reported as an error in the file.
        if (!info->create) {
            fail(c.at, c.place, "component type \"" + c.type + "\" cannot be created");
            return;
        }
        Component* comp = o.addComponent(info->create());
        comp->setEnabled(c.enabled);
        remember(c.id, scope, c.at, c.place, nullptr, comp);
        // Fields wait because a reference may name an object that comes later in the file and does
        // not exist yet.
        pending_.push_back({comp, &c.fields, scope, c.place});
    }

    // Builds the template under its own scope, then lays the instance's values, extra components,
    // extra children and overrides on top, in that order. The root may end up with two ids: the
    // template's inside the inner scope and the instance's in the outer one.
    GameObject* buildInstance(const ObjectDesc& d, Transform* parent, const std::string& scope) {
        std::string error;
        const ObjectDesc* t = findTemplate ? findTemplate(d.templateName, error) : nullptr;
        if (!t) {
            fail(d.at, d.place,
                 "template \"" + d.templateName + "\" " + (error.empty() ? "not found" : error));
            return nullptr;
        }
        // Sixteen nested levels are allowed and the seventeenth is an error, which stops a
        // template that contains itself from recursing without end. The count is undone on this
        // path too, so templates next to this one are judged from the right depth.
        if (++depth_ > 16) {
            fail(d.at, d.place,
                 "templates nest too deeply (does \"" + d.templateName + "\" contain itself?)");
            --depth_;
            return nullptr;
        }
        // The prefix keeps ids of separate instances apart: an instance "fade" gives "fade/image".
        // Instances without an id get a number that is unique in this build, so two of them give
        // "#1/image" and "#2/image".
        std::string inner = scope + (d.id.empty() ? "#" + std::to_string(++anonymous_) : d.id) + "/";
        GameObject* root = build(*t, parent, inner);
        --depth_;
        // This happens when the template's root is itself an instance that failed; the error has
        // been recorded there.
        if (!root) return nullptr;
        ObjectDesc own = d;
        own.templateName.clear();
        applyObject(own, *root, scope);
        // The components come from d and not from the local copy, since the queued entries point
        // at their field lists and the copy is gone on return. Extra components and children use
        // the outer scope, so their ids carry no template prefix.
        for (auto& c : d.components) addComponent(c, *root, scope);
        for (auto& child : d.children) build(child, &root->transform(), scope);
        for (auto& ov : d.overrides) {
            GameObject* target = root;
            if (!ov.object.empty()) {
                // The id is relative to this instance. For an instance "fade" whose template holds
                // a nested instance "a", the object "a/image" is looked up as "fade/a/image".
                auto it = objects_.find(inner + ov.object);
                if (it == objects_.end()) {
                    fail(ov.at, ov.place,
                         "template \"" + d.templateName + "\" has no object with id \"" + ov.object + "\"");
                    continue;
                }
                target = it->second;
            }
            // The extra components are already attached, so an override can reach them as well as
            // the template's own.
            Component* comp = target->componentByTypeName(ov.component);
            if (!comp) {
                fail(ov.at, ov.place,
                     "object \"" + target->name + "\" has no component \"" + ov.component + "\"");
                continue;
            }
            // The entry is queued after the template's own fields, so it wins: a template speed of
            // 3 with an override of 5 writes both and leaves 5. References in it are resolved in
            // the outer scope, where the override was written, so it can name objects outside the
            // template.
            pending_.push_back({comp, &ov.fields, scope, ov.place + " (" + ov.component + ")"});
        }
        return root;
    }

    Scene& scene_;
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
    // The descriptions are held by pointer, so the raw pointers given out by loadTemplate and kept
    // in pending entries stay good as the cache grows. Entries are not removed or replaced, so a
    // template file edited after its first successful load is not read again.
    static std::map<std::string, std::unique_ptr<ObjectDesc>, std::less<>> cache;
    return cache;
}

// On failure, error receives the end of a sentence that begins with the template's name, such as
// "is malformed: ...". Failures are not cached, so the next request tries the file again.
const ObjectDesc* loadTemplate(const std::string& name, std::string& error) {
    auto& cache = templateCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    auto file = SceneManager::templatePath(name);
    std::error_code ec;
    // The overload with an error code makes a path that cannot be examined count as missing
    // instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not found (" + file.string() + ")";
        return nullptr;
    }
    try {
        DataDocument doc = readData(file);
        auto shown = std::make_shared<const std::string>(*doc.file);
        auto desc = std::make_unique<ObjectDesc>(parseObject(doc.root, "template", shown));
        auto* raw = desc.get();
        cache[name] = std::move(desc);
        return raw;
    } catch (const DataError& e) {
        error = std::string("is malformed: ") + e.what();
        return nullptr;
    }
}

// Walks the list backwards: made holds each parent before its children, so the reverse order frees
// children first. Other objects of the scene are left alone, which matters when a template is
// built into a running scene.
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

// The number of lines is capped so one broken template used many times does not flood the log: 23
// errors give 20 lines, then "... and 3 more errors", then the summary.
void reportErrors(const std::vector<std::string>& errors, const std::string& what) {
    const size_t shown = std::min<size_t>(errors.size(), 20);
    for (size_t i = 0; i < shown; ++i) log::error(errors[i]);
    if (errors.size() > shown) log::error("... and {0} more errors", errors.size() - shown);
    log::error("{0} was not loaded", what);
}

}  // namespace

// Returns a complete scene whose objects have not been woken, or nullptr with loadFailure_ set.
// The scene is not in scenes_ yet; activate puts it there, so a failure here does not touch the
// loaded scenes.
std::unique_ptr<Scene> SceneManager::build(const std::filesystem::path& file, const std::string& name) {
    auto scene = std::make_unique<Scene>(name, indexOf(name));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        loadFailure_ = "Scene \"" + name + "\" could not be loaded: no file " + file.string();
        log::error(loadFailure_);
        return nullptr;
    }
    Builder builder(*scene);
    builder.findTemplate = loadTemplate;
    try {
        DataDocument doc = readData(file);
        auto shown = std::make_shared<const std::string>(*doc.file);
        const DataNode& root = doc.root;
        if (!root.isObject()) root.fail("(top)", "a scene file holds an object {\"objects\": [...]}");
        root.expectOnly({"objects"}, "(top)");
        const DataNode* objects = root.find("objects");
        if (!objects || !objects->isArray()) root.fail("(top)", "\"objects\" must be an array");
        std::vector<ObjectDesc> descs;
        int i = 0;
        for (auto& o : objects->items("objects"))
            descs.push_back(parseObject(o, "objects[" + std::to_string(i++) + "]", shown));
        // Building starts once the whole file has been parsed. A parse error therefore leaves no
        // objects behind, and descs no longer grows, so pointers into it stay good through
        // applyFields.
        for (auto& d : descs) builder.build(d, nullptr, "");
        builder.applyFields();
    } catch (const DataError& e) {
        // A parse error joins the builder's list, so both kinds of failure take the same path
        // below.
        builder.fail(e);
    }
    // A single error rejects the whole scene, so a partly built one is not handed on.
    if (!builder.errors().empty()) {
        discard(*scene, builder.made());
        reportErrors(builder.errors(), "Scene \"" + name + "\"");
        loadFailure_ = "Scene \"" + name + "\" could not be loaded: " + builder.errors().front();
        return nullptr;
    }
    return scene;
}

// The objects are created in the given scene but not woken here. The parent is attached only after
// everything has succeeded, so a failed build leaves its child list unchanged.
GameObject* SceneManager::instantiateTemplate(std::string_view templateName, Scene& scene,
                                              Transform* parent) {
    std::string error;
    const ObjectDesc* desc = loadTemplate(std::string(templateName), error);
    if (!desc) {
        log::error("Template \"{0}\" {1}", templateName, error);
        return nullptr;
    }
    Builder builder(scene);
    builder.findTemplate = loadTemplate;
    GameObject* root = builder.build(*desc, nullptr, "");
    builder.applyFields();
    if (!builder.errors().empty() || !root) {
        discard(scene, builder.made());
        reportErrors(builder.errors(), "Template \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    // If the parent lives in another scene, the new objects move there, since a reparented object
    // follows its parent through Scene::adopt.
    if (parent) root->transform().setParent(parent, false);
    return root;
}

// The old list is dropped before reading, so a failed reload leaves no scenes in it. Loading by
// index then fails with buildListFailure_ as the reason, while loading by name still works because
// it goes straight to the file.
bool SceneManager::reloadBuildList() {
    buildList_.clear();
    buildListFailure_.clear();
    auto file = files::dataPath() / "scenes" / "build.json";
    try {
        DataDocument doc = readData(file);
        const DataNode* scenes = doc.root.find("scenes");
        if (!scenes || !scenes->isArray()) doc.root.fail("(top)", "expected {\"scenes\": [\"name\", ...]}");
        int i = 0;
        for (auto& s : scenes->items("scenes")) {
            const std::string place = "scenes[" + std::to_string(i++) + "]";
            if (!s.isString()) s.fail(place, "must be a scene name");
            buildList_.push_back(s.text(place));
        }
        return true;
    } catch (const DataError& e) {
        log::error(e.what());
        buildListFailure_ = e.what();
        // Names read before the faulty entry are removed too; half a list would look valid.
        buildList_.clear();
        return false;
    }
}

// ---- Project settings ----------------------------------------------------------------------------------

const ProjectSettings& ProjectSettings::get() {
    // The file is read on the first call and the result is kept for the rest of the run, so later
    // edits to it are not seen.
    static ProjectSettings settings = [] {
        ProjectSettings s;
        s.layers_[0] = "Default";
        s.tags_ = {"Untagged"};
        s.sortingLayers_ = {"Default"};
        auto file = files::dataPath() / "project.json";
        try {
            DataDocument doc = readData(file);
            if (const DataNode* layers = doc.root.find("layers")) {
                for (auto& [k, v] : layers->members("layers")) {
                    // A key that is not a number makes stoi throw, which is why the handler below
                    // takes any standard exception. Reading ends there, and the defaults and
                    // whatever was read before it are kept.
                    int index = std::stoi(k);
                    if (index >= 0 && index < 32 && v.isString()) s.layers_[index] = v.text("layers");
                }
            }
            if (const DataNode* tags = doc.root.find("tags"))
                for (auto& t : tags->items("tags")) s.tags_.push_back(t.text("tags"));
            if (const DataNode* sorting = doc.root.find("sortingLayers")) {
                // A given list replaces the default sorting layer, whereas tags are added after
                // "Untagged".
                s.sortingLayers_.clear();
                for (auto& t : sorting->items("sortingLayers"))
                    s.sortingLayers_.push_back(t.text("sortingLayers"));
            }
        } catch (const std::exception& e) {
            log::error("Project settings could not be read: {0}", e.what());
        }
        return s;
    }();
    return settings;
}

// Slots without a name are skipped, so an empty name gives -1 and not the first unnamed layer. If
// a name is used twice, the lowest number is returned.
int ProjectSettings::layer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!layers_[i].empty() && layers_[i] == name) return i;
    return -1;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Each known layer sets the bit of its number: layers 0 and 3 give 1 | 8 = 9. Naming a layer twice
// changes nothing.
int ProjectSettings::mask(std::initializer_list<std::string_view> names) const {
    int m = 0;
    for (auto n : names)
        if (int l = layer(n); l >= 0) m |= 1 << l;
    return m;
}

}  // namespace engine
