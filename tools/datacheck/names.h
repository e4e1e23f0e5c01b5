// The names the data and the code may use, and the walk that checks every field of every object of every
// scene and template whose registered meaning is a name (engine::FieldMeaning) against them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/registry.h"

namespace datacheck {

using Problem = std::function<void(const std::string&)>;

class Names {
  public:
    // Reads the build list, the scene and template folders, the project's layers and tags, and every
    // sound that a player of a scene or template holds.
    explicit Names(const std::filesystem::path& data);

    // Why the name is not one of its kind ("" when it is): a scene, a template, a sound, a sorting layer or
    // a tag. Keys and animator states are asked of their table and controller.
    std::string unknown(engine::NameKind kind, const std::string& name) const;
    // Why the key is not in the table (a resource path): "" when it is.
    std::string unknownKey(const std::string& table, const std::string& key) const;
    // Why the state is not in the animator controller (a resource path under data/anim): "" when it is.
    std::string unknownState(const std::string& controller, const std::string& state) const;

  private:
    void collectSounds(const std::filesystem::path& file);

    std::set<std::string> buildList_, sceneFiles_, templates_, sounds_;
    mutable std::map<std::string, std::set<std::string>> keys_;  // by table, read when first asked
};

// Walks every object (and its children, template overrides and extra components) of every scene and
// template file, and reports each field with a name meaning whose name is unknown, naming the file and
// the place.
void checkFieldNames(const std::filesystem::path& data, const Names& names, const Problem& problem);

}  // namespace datacheck
