// The physics part of the project file: the layer pairs that never touch ("physicsIgnore").
#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/physics/physics.h"
#include "engine/resources/data_file.h"
#include "engine/resources/resources.h"

namespace engine {

// Reads the project file and turns its "physicsIgnore" list into pairs of layer numbers from 0 to
// 31. A file that cannot be read or has no such list gives an empty result silently, while broken
// JSON or a wrongly typed list is logged and also gives an empty result. After that each entry
// stands alone: a bad one is logged with its index and skipped, and the good ones keep their
// order, duplicates included.
std::vector<std::pair<int, int>> readPhysicsIgnore(const std::string& projectFile) {
    std::vector<std::pair<int, int>> pairs;
    auto text = files::readFile(projectFile);
    if (!text) return pairs;
    std::optional<DataDocument> doc;
    try {
        doc = parseData(*text, projectFile);
    } catch (const DataError& e) {
        log::error("{0}; no layers are kept apart", e.what());
        return pairs;
    }
    const DataNode& j = doc->root;
    if (!j.isObject()) {
        log::error("{0}; no layers are kept apart", j.error("(top)", "not a JSON object").what());
        return pairs;
    }
    const DataNode* list = j.find("physicsIgnore");
    if (!list) return pairs;
    if (!list->isArray()) {
        log::error(list->error("(top)", "\"physicsIgnore\" must be an array of [layer, layer] pairs").what());
        return pairs;
    }
    // Layers by name as this file defines them (layer 0 is always "Default").
    const DataNode* layers = j.find("layers");
    // A number is taken as it is when it lies in 0..31, even if no layer has that name. A name is
    // looked up in "layers", whose keys are the numbers: with {"8": "Enemy"}, "Enemy" gives 8.
    // Anything else gives -1.
    auto layerOf = [&](const DataNode& v) -> int {
        if (v.isWhole()) {
            int n = v.whole("physicsIgnore");
            return n >= 0 && n < 32 ? n : -1;
        }
        if (!v.isString()) return -1;
        const std::string& name = v.text("physicsIgnore");
        if (name == "Default") return 0;
        if (layers && layers->isObject())
            for (auto& [key, value] : layers->members("layers"))
                if (value.isString() && value.text("layers") == name) {
                    // std::stoi throws on a key that does not start with a number; swallowing it
                    // lets the search go on to the next key.
                    try {
                        int n = std::stoi(key);
                        if (n >= 0 && n < 32) return n;
                    } catch (const std::exception&) {
                    }
                }
        return -1;
    };
    const DataNode::Items& entries = list->items("physicsIgnore");
    for (size_t i = 0; i < entries.size(); ++i) {
        const DataNode& entry = entries[i];
        std::string where = "physicsIgnore[" + std::to_string(i) + "]";
        if (!entry.isArray() || entry.items(where).size() != 2) {
            log::error(
                entry
                    .error(where,
                           "expected a pair of layers such as [\"Default\", \"UI\"]; the entry is skipped")
                    .what());
            continue;
        }
        const DataNode::Items& pair = entry.items(where);
        int a = layerOf(pair[0]), b = layerOf(pair[1]);
        if (a < 0 || b < 0) {
            // When both halves are bad, only the first is named in the log.
            const DataNode& bad = a < 0 ? pair[0] : pair[1];
            log::error(bad.error(where, bad.dump() + " is not a layer of this project; the entry is skipped")
                           .what());
            continue;
        }
        pairs.emplace_back(a, b);
    }
    return pairs;
}

}  // namespace engine
