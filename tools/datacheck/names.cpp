// Names the data uses, checked field by field against what exists.
#include "tools/datacheck/names.h"

#include <algorithm>

#include "engine/animation/animation_data.h"
#include "engine/files/files.h"
#include "engine/resources/csv.h"
#include "engine/resources/data_file.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace fs = std::filesystem;

namespace datacheck {

namespace {

// The scene and template files: every .json of the two folders but the build list.
std::vector<fs::path> dataFiles(const fs::path& data) {
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "templates"}) {
        // With an error code, a folder that cannot be opened gives an empty range instead of an
        // exception, so a data tree without templates still has its scenes checked.
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(data / folder, ec))
            if (entry.path().extension() == ".json" && entry.path().filename() != "build.json")
                files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the problems come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

// A file the scene loader has read already: what it cannot read it reports itself.
std::optional<engine::DataDocument> readData(const fs::path& file, std::string shown = {}) {
    // Both callers skip a file that comes back as nullopt, so one malformed file does not stop the
    // check of the others.
    try {
        return engine::readData(file, std::move(shown));
    } catch (const engine::DataError&) {
        return std::nullopt;
    }
}

// A missing member and one that is not a string both come back empty, which callers take as "not
// set": a component without a type matches no type name.
std::string stringOf(const engine::DataNode& j, const char* key) {
    const engine::DataNode* v = j.find(key);
    return v && v->isString() ? v->text(key) : std::string();
}

// The array member of an object, or none.
const engine::DataNode::Items& listOf(const engine::DataNode& j, const char* key) {
    // Static, because the list is returned by reference and callers hold on to it while they loop.
    static const engine::DataNode::Items none;
    const engine::DataNode* v = j.find(key);
    return v && v->isArray() ? v->items(key) : none;
}

bool hasComponent(const engine::DataNode& object, const char* type) {
    const auto& components = listOf(object, "components");
    return std::any_of(components.begin(), components.end(),
                       [&](const engine::DataNode& c) { return stringOf(c, "type") == type; });
}

// Every object of a file, with its place, its children after it.
using Visit = std::function<void(const engine::DataNode&, const std::string&)>;

// The place grows with each level, so the first child of the third root is "objects[2] >
// children[0]". An entry that is not an object is passed over together with whatever it holds.
void forEachObject(const engine::DataNode& object, const std::string& place, const Visit& visit) {
    if (!object.isObject()) return;
    visit(object, place);
    const auto& children = listOf(object, "children");
    for (size_t i = 0; i < children.size(); ++i)
        forEachObject(children[i], place + " > children[" + std::to_string(i) + "]", visit);
}

void forEachRoot(const engine::DataNode& doc, const Visit& visit) {
    // The presence of the member decides, not its type: if "objects" is there but is no array,
    // nothing is visited and the document is not taken for a template.
    if (doc.find("objects")) {
        const auto& objects = listOf(doc, "objects");
        for (size_t i = 0; i < objects.size(); ++i)
            forEachObject(objects[i], "objects[" + std::to_string(i) + "]", visit);
    } else {
        forEachObject(doc, "template", visit);  // a template file holds one object
    }
}

// The index alone is hard to find in a long file, so the name follows it, or the id when there is
// no name: objects[0] "Door".
std::string named(const engine::DataNode& object, const std::string& place) {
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
    // The build list is read here on its own since dataFiles leaves it out. If it cannot be read
    // the set stays empty, and a scene is then known by its file alone.
    if (auto doc = readData(data / "scenes" / "build.json"))
        for (auto& s : listOf(doc->root, "scenes"))
            if (s.isString()) buildList_.insert(s.text("scenes"));
    // The folder decides which set a file joins, and its name without .json is what the data must
    // use: "scenes/Walk Demo.json" is known as "Walk Demo".
    for (const fs::path& file : dataFiles(data)) {
        (file.parent_path().filename() == "scenes" ? sceneFiles_ : templates_).insert(file.stem().string());
        collectSounds(file);
    }
}

// A player's sounds are its direct children that carry an audio source, named by their objects.
void Names::collectSounds(const fs::path& file) {
    auto doc = readData(file);
    if (!doc) return;
    // Players are looked for at any depth. Their sounds from all files share one set, so a sound
    // counts as known even if the player holding it is in another scene than its user.
    forEachRoot(doc->root, [&](const engine::DataNode& object, const std::string&) {
        if (!hasComponent(object, "AudioPlayer")) return;
        for (const engine::DataNode& child : listOf(object, "children"))
            if (hasComponent(child, "AudioSource")) sounds_.insert(stringOf(child, "name"));
    });
}

// Returns an empty string when the name exists, otherwise the reason to report, as do unknownKey
// and unknownState.
std::string Names::unknown(engine::NameKind kind, const std::string& name) const {
    const engine::ProjectSettings& project = engine::ProjectSettings::get();
    switch (kind) {
        case engine::NameKind::Scene:
            // Either set is enough: a listed scene without a file passes here, and main reports it
            // once from the build list.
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
        // Keys and animator states land here and would pass unchecked, because they need a table
        // or a controller as well; callers must send them to unknownKey or unknownState.
        default:
            return {};
    }
}

std::string Names::unknownKey(const std::string& table, const std::string& key) const {
    // Each table is read at the first key asked of it and kept. The empty set goes in before the
    // reading, so a table that cannot be read is tried once and then each key asked of it is
    // reported.
    auto [it, fresh] = keys_.try_emplace(table);
    if (fresh) {
        auto file = engine::Resources::findFile(table, {".csv"});
        auto text = file ? engine::files::readFile(*file) : std::nullopt;
        std::string error;
        auto csv = text ? engine::parseCsv(*text, file->string(), error) : std::nullopt;
        // Without a "command" column the index is -1 and the loop does not run, which leaves the
        // table with no keys.
        const int command = csv ? csv->column("command") : -1;
        for (size_t r = 0; csv && command >= 0 && r < csv->rows.size(); ++r)
            it->second.insert(csv->rows[r][command]);
    }
    return it->second.count(key) ? std::string()
                                 : "key \"" + key + "\" is not in the table \"" + table + "\"";
}

std::string Names::unknownState(const std::string& controller, const std::string& state) const {
    // A state has meaning only within a controller, so a state name on an object that gives none
    // is itself a problem.
    if (controller.empty())
        return "animator state \"" + state + "\" has no animator controller on its object";
    auto loaded = engine::ResourceLoader<engine::AnimatorController>::load(controller);
    if (!loaded)
        return "animator state \"" + state + "\": the controller \"" + controller + "\" does not load";
    if (loaded->hasState(state)) return {};
    return "animator state \"" + state + "\" is not in the controller \"" + controller + "\"";
}

void checkFieldNames(const fs::path& data, const Names& names, const Problem& problem) {
    for (const fs::path& file : dataFiles(data)) {
        // The path relative to the data folder is handed on as the name to show for the file.
        auto doc = readData(file, fs::relative(file, data).generic_string());
        if (!doc) continue;
        forEachRoot(doc->root, [&](const engine::DataNode& object, const std::string& objectPlace) {
            // Found before any field is checked, since a component listed ahead of the Animator
            // may name a state too. It starts empty for each object, so a parent's controller does
            // not serve its children.
            std::string controller;
            for (const engine::DataNode& c : listOf(object, "components"))
                if (stringOf(c, "type") == "Animator" && c.find("fields"))
                    controller = stringOf(*c.find("fields"), "controller");
            // Each field with a name meaning, in the components and in the template overrides.
            auto check = [&](const std::string& type, const engine::DataNode& fields,
                             const std::string& place) {
                const engine::TypeInfo* info = engine::Registry::instance().byName(type);
                if (!info || !fields.isObject()) return;  // the scene loader reports those
                for (auto& [key, value] : fields.members(place)) {
                    // Fields the registry does not know, and those whose text is not a name, are
                    // left alone.
                    const engine::FieldInfo* field = info->field(key);
                    if (!field || field->meaning.kind == engine::NameKind::None) continue;
                    std::vector<std::string> given;
                    // A field may hold one name or a list of them; both end up in the same list,
                    // and entries that are not strings are dropped.
                    if (value.isString()) given.push_back(value.text(key));
                    if (value.isArray())
                        for (const engine::DataNode& item : value.items(key))
                            if (item.isString()) given.push_back(item.text(key));
                    for (const std::string& name : given) {
                        if (name.empty()) continue;  // not set
                        const engine::FieldMeaning& m = field->meaning;
                        // Keys are looked up in the table the field's declaration gives, states in
                        // the controller of this same object, and the other kinds by name alone.
                        std::string why = m.kind == engine::NameKind::Key ? names.unknownKey(m.table, name)
                                          : m.kind == engine::NameKind::AnimatorState
                                              ? names.unknownState(controller, name)
                                              : names.unknown(m.kind, name);
                        // The error is built for its text and not thrown, so the remaining names
                        // are still checked.
                        if (!why.empty())
                            problem(
                                value
                                    .error(place + " > field \"" + key + "\" (" + kindName(m.kind) + ")", why)
                                    .what());
                    }
                }
            };
            const std::string place = named(object, objectPlace);
            // Both lists hold items with a "fields" object, but a component gives its class under
            // "type" and an override under "component".
            for (const char* list : {"components", "overrides"}) {
                const auto& items = listOf(object, list);
                for (size_t i = 0; i < items.size(); ++i) {
                    const engine::DataNode& item = items[i];
                    // One side is made a std::string because comparing two char pointers would
                    // compare addresses, not text.
                    const std::string type =
                        stringOf(item, list == std::string("components") ? "type" : "component");
                    // An item without fields has nothing to check. Otherwise the place reads, for
                    // example, objects[0] "Door" > components[1] (Animator).
                    if (const engine::DataNode* fields = item.find("fields"))
                        check(type, *fields,
                              place + " > " + list + "[" + std::to_string(i) + "] (" + type + ")");
                }
            }
        });
    }
}

}  // namespace datacheck
