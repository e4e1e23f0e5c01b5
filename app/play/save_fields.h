// The save-record fields a play script can name, and their values as the save files in the run's save folder
// hold them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace play {

// Whether one of the three save records has a field of that name.
bool isSaveField(std::string_view field);

// The field's value in its save file, as JSON (as the save-file tool shows it); nullopt, with the reason in
// `why`, when the file is missing or cannot be read.
std::optional<nlohmann::ordered_json> savedField(std::string_view field, std::string& why);

}  // namespace play
