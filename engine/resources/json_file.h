// Reading the engine's JSON data files: comments are allowed, and a syntax error is reported as
// "<source>:<line>:<column>: <what>".
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<nlohmann::json> parseJson(std::string_view text, const std::string& source, std::string& error);

}  // namespace engine
