// JSON parsing with errors that name the place.
#include "engine/resources/json_file.h"

namespace engine {

// Parses with exceptions on and comments skipped, and turns the library's byte offset into a line
// and column for `error`, which is left alone on success.
std::optional<nlohmann::json> parseJson(std::string_view text, const std::string& source,
                                        std::string& error) {
    try {
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        error = source + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what;
        return std::nullopt;
    }
}

}  // namespace engine
