// Names the data uses, checked field by field against what exists.
#include "tools/datacheck/names.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/animation/animation_data.h"
#include "engine/files/files.h"
#include "engine/resources/csv.h"
#include "engine/resources/json_file.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace datacheck {

namespace {

// The scene and template files: every .json of the two folders but the build list.
std::vector<fs::path> dataFiles(const fs::path& data) {
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(data / folder, ec))
            if (entry.path().extension() == ".json" && entry.path().filename() != "build.json")
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<json> readJson(const fs::path& file) {
    auto text = engine::files::readFile(file);
    if (!text) return std::nullopt;  // the scene loader says so
    std::string error;
    return engine::parseJson(*text, file.string(), error);  // a syntax error too
}

std::string stringOf(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool hasComponent(const json& object, const char* type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [&](const json& c) { return stringOf(c, "type") == type; });
}

// Every object of a file, with its place, its children after it.
void forEachObject(const json& object, const std::string& place,
                   const std::function<void(const json&, const std::string&)>& visit) {
    if (!object.is_object()) return;
    visit(object, place);
    auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    for (size_t i = 0; i < children->size(); ++i)
        forEachObject((*children)[i], place + " > children[" + std::to_string(i) + "]", visit);
}

void forEachRoot(const json& doc, const std::function<void(const json&, const std::string&)>& visit) {
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (doc.is_object() && objects != doc.end() && objects->is_array()) {
        for (size_t i = 0; i < objects->size(); ++i)
            forEachObject((*objects)[i], "objects[" + std::to_string(i) + "]", visit);
    } else {
        forEachObject(doc, "template", visit);  // a template file holds one object
    }
}

std::string named(const json& object, const std::string& place) {
    std::string name = stringOf(object, "name");
    if (name.empty()) name = stringOf(object, "id");
    return name.empty() ? place : place + " \"" + name + "\"";
}

const char* kindName(engine::NameKind kind) {
    switch (kind) {
        case engine::NameKind::Scene:
            return "scene";
        case engine::NameKind::Key:
            return "key";
        case engine::NameKind::Sound:
            return "sound";
        case engine::NameKind::AnimatorState:
            return "animator state";
        case engine::NameKind::SortingLayer:
            return "sorting layer";
        case engine::NameKind::Tag:
            return "tag";
        case engine::NameKind::Template:
            return "template";
        case engine::NameKind::None:
            break;
    }
    return "name";
}

}  // namespace

Names::Names(const fs::path& data) {
    if (auto doc = readJson(data / "scenes" / "build.json"); doc && doc->contains("scenes"))
        for (auto& s : (*doc)["scenes"])
            if (s.is_string()) buildList_.insert(s.get<std::string>());
    for (const fs::path& file : dataFiles(data)) {
        (file.parent_path().filename() == "scenes" ? sceneFiles_ : templates_).insert(file.stem().string());
        collectSounds(file);
    }
}

// A player's sounds are its direct children that carry an audio source, named by their objects.
void Names::collectSounds(const fs::path& file) {
    auto doc = readJson(file);
    if (!doc) return;
    forEachRoot(*doc, [&](const json& object, const std::string&) {
        auto children = object.find("children");
        if (!hasComponent(object, "AudioPlayer") || children == object.end() || !children->is_array()) return;
        for (const json& child : *children)
            if (hasComponent(child, "AudioSource")) sounds_.insert(stringOf(child, "name"));
    });
}

std::string Names::unknown(engine::NameKind kind, const std::string& name) const {
    const engine::ProjectSettings& project = engine::ProjectSettings::get();
    switch (kind) {
        case engine::NameKind::Scene:
            if (buildList_.count(name) || sceneFiles_.count(name)) return {};
            return "scene \"" + name + "\" is neither in the build list nor in the scene folder";
        case engine::NameKind::Template:
            return templates_.count(name) ? std::string() : "template \"" + name + "\" does not exist";
        case engine::NameKind::Sound:
            return sounds_.count(name) ? std::string() : "sound \"" + name + "\" is held by no sound player";
        case engine::NameKind::SortingLayer: {
            const auto& layers = project.sortingLayers();
            if (std::find(layers.begin(), layers.end(), name) != layers.end()) return {};
            return "sorting layer \"" + name + "\" is not in project.json";
        }
        case engine::NameKind::Tag:
            return project.hasTag(name) ? std::string() : "tag \"" + name + "\" is not in project.json";
        default:
            return {};
    }
}

std::string Names::unknownKey(const std::string& table, const std::string& key) const {
    auto [it, fresh] = keys_.try_emplace(table);
    if (fresh) {
        auto file = engine::Resources::findFile(table, {".csv"});
        auto text = file ? engine::files::readFile(*file) : std::nullopt;
        std::string error;
        auto csv = text ? engine::parseCsv(*text, file->string(), error) : std::nullopt;
        const int command = csv ? csv->column("command") : -1;
        for (size_t r = 0; csv && command >= 0 && r < csv->rows.size(); ++r)
            it->second.insert(csv->rows[r][command]);
    }
    return it->second.count(key) ? std::string()
                                 : "key \"" + key + "\" is not in the table \"" + table + "\"";
}

std::string Names::unknownState(const std::string& controller, const std::string& state) const {
    if (controller.empty())
        return "animator state \"" + state + "\" has no animator controller on its object";
    auto loaded = engine::ResourceLoader<engine::AnimatorController>::load(controller);
    if (!loaded)
        return "animator state \"" + state + "\": the controller \"" + controller + "\" does not load";
    for (const auto& layer : loaded->layers)
        for (const auto& s : layer.states)
            if (s.name == state) return {};
    return "animator state \"" + state + "\" is not in the controller \"" + controller + "\"";
}

void checkFieldNames(const fs::path& data, const Names& names, const Problem& problem) {
    for (const fs::path& file : dataFiles(data)) {
        auto doc = readJson(file);
        if (!doc) continue;
        const std::string where = fs::relative(file, data).generic_string() + ": ";
        forEachRoot(*doc, [&](const json& object, const std::string& objectPlace) {
            std::string controller;
            if (auto cs = object.find("components"); cs != object.end() && cs->is_array())
                for (const json& c : *cs)
                    if (stringOf(c, "type") == "Animator" && c.contains("fields"))
                        controller = stringOf(c["fields"], "controller");
            // Each field with a name meaning, in the components and in the template overrides.
            auto check = [&](const std::string& type, const json& fields, const std::string& place) {
                const engine::TypeInfo* info = engine::Registry::instance().byName(type);
                if (!info || !fields.is_object()) return;  // the scene loader reports those
                for (auto& [key, value] : fields.items()) {
                    const engine::FieldInfo* field = info->field(key);
                    if (!field || field->meaning.kind == engine::NameKind::None) continue;
                    std::vector<std::string> given;
                    if (value.is_string()) given.push_back(value.get<std::string>());
                    for (const json& item : value.is_array() ? value : json::array())
                        if (item.is_string()) given.push_back(item.get<std::string>());
                    for (const std::string& name : given) {
                        if (name.empty()) continue;  // not set
                        const engine::FieldMeaning& m = field->meaning;
                        std::string why = m.kind == engine::NameKind::Key ? names.unknownKey(m.table, name)
                                          : m.kind == engine::NameKind::AnimatorState
                                              ? names.unknownState(controller, name)
                                              : names.unknown(m.kind, name);
                        if (!why.empty())
                            problem(where + place + " > field \"" + key + "\" (" + kindName(m.kind) +
                                    "): " + why);
                    }
                }
            };
            const std::string place = named(object, objectPlace);
            for (const char* list : {"components", "overrides"}) {
                auto items = object.find(list);
                if (items == object.end() || !items->is_array()) continue;
                for (size_t i = 0; i < items->size(); ++i) {
                    const json& item = (*items)[i];
                    const std::string type =
                        stringOf(item, list == std::string("components") ? "type" : "component");
                    if (item.contains("fields"))
                        check(type, item["fields"],
                              place + " > " + list + "[" + std::to_string(i) + "] (" + type + ")");
                }
            }
        });
    }
}

}  // namespace datacheck
