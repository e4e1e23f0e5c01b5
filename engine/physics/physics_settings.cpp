// The physics part of the project file: the layer pairs that never touch ("physicsIgnore").
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/physics/physics.h"
#include "engine/resources/json_file.h"
#include "engine/resources/resources.h"

namespace engine {

std::vector<std::pair<int, int>> readPhysicsIgnore(const std::string& projectFile) {
    using json = nlohmann::json;
    std::vector<std::pair<int, int>> pairs;
    auto text = files::readFile(projectFile);
    if (!text) return pairs;
    std::string error;
    std::optional<json> parsed = parseJson(*text, projectFile, error);
    if (!parsed) {
        log::error("{0}; no layers are kept apart", error);
        return pairs;
    }
    const json& j = *parsed;
    if (!j.is_object()) {
        log::error("{0}: not a JSON object, so no layers are kept apart", projectFile);
        return pairs;
    }
    if (!j.contains("physicsIgnore")) return pairs;
    const json& list = j["physicsIgnore"];
    if (!list.is_array()) {
        log::error("{0}: \"physicsIgnore\" must be an array of [layer, layer] pairs", projectFile);
        return pairs;
    }
    // Layers by name as this file defines them (layer 0 is always "Default").
    auto layerOf = [&](const json& v) -> int {
        if (v.is_number_integer()) {
            int n = v.get<int>();
            return n >= 0 && n < 32 ? n : -1;
        }
        if (!v.is_string()) return -1;
        std::string name = v.get<std::string>();
        if (name == "Default") return 0;
        if (j.contains("layers") && j["layers"].is_object())
            for (auto& [key, value] : j["layers"].items())
                if (value.is_string() && value.get<std::string>() == name) {
                    try {
                        int n = std::stoi(key);
                        if (n >= 0 && n < 32) return n;
                    } catch (const std::exception&) {
                    }
                }
        return -1;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        std::string where = projectFile + ": physicsIgnore[" + std::to_string(i) + "]";
        if (!entry.is_array() || entry.size() != 2) {
            log::error("{0}: expected a pair of layers such as [\"Default\", \"UI\"]; the entry is skipped",
                       where);
            continue;
        }
        int a = layerOf(entry[0]), b = layerOf(entry[1]);
        if (a < 0 || b < 0) {
            log::error("{0}: {1} is not a layer of this project; the entry is skipped", where,
                       (a < 0 ? entry[0] : entry[1]).dump());
            continue;
        }
        pairs.emplace_back(a, b);
    }
    return pairs;
}

}  // namespace engine
