// The save-file tool's work: a save file to JSON, JSON to a save file, and the command line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace savefile {

// The record a save file holds, as JSON: "type", then every field in file order; a list as
// {"items": [...], "capacity": N, "version": N}; an absent string and a null list as null. Throws
// std::exception.
nlohmann::ordered_json show(std::span<const std::uint8_t> bytes);

// The bytes of a save file of `type` (PlayData, SettingData or AchievementData) from JSON. Fields not given
// keep the new record's defaults; a list given as a plain array is built by adding each element to an
// empty list. `library` is the library record's text. Throws std::exception naming the bad field.
std::vector<std::uint8_t> make(std::string_view type, const nlohmann::ordered_json& json,
                               std::string_view library);

// The command line: "show FILE", "make [--library NAME] TYPE JSON OUT" and "--help". Returns the exit
// code.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace savefile
