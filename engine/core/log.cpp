// Log output and captures.
#include "engine/core/log.h"

#include <cstdio>
#include <locale>

#include "engine/core/trace.h"

namespace engine {

namespace {
// Passes each entry to the open captures, to the trace when it is above Info, and to stderr when
// it reaches the console level. The same file builds the message text, filling numbered
// placeholders and writing vectors with two decimals.
const TraceEvent kLogged{"log", {"level", "text"}};
// Built on first use, so captures and log calls made during static initialisation find it ready.
// The pointers are not owned: a capture enters itself when constructed and leaves when destroyed.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
LogLevel consoleLevel = LogLevel::Info;
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void log::write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : captures()) capture->entries_.push_back({level, std::string(text)});
    if (level != LogLevel::Info) kLogged.emit(levelName(level), text);
    if (level >= consoleLevel) {
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    }
}

void log::setConsoleLevel(LogLevel level) {
    consoleLevel = level;
}

LogCapture::LogCapture() {
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Erases by value rather than popping the last entry, so captures may end in any order.
    std::erase(captures(), this);
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

// Scans the pattern once and never rescans inserted text, so braces inside an argument stay as
// they are. With the argument 7, "{{0}} is {0}" becomes "{0} is 7".
std::string detail::substitute(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            size_t close = pattern.find('}', i);
            size_t index = 0;
            // Requires at least one character between the braces, so "{}" is kept as written.
            bool digits = close != std::string_view::npos && close > i + 1;
            for (size_t j = i + 1; digits && j < close; ++j) {
                if (pattern[j] < '0' || pattern[j] > '9')
                    digits = false;
                else
                    index = index * 10 + static_cast<size_t>(pattern[j] - '0');
            }
            if (digits && index < args.size()) {
                out += args[index];
                // Stops on the closing brace; the loop's own increment then steps past it.
                i = close;
            } else {
                // Copies only the brace and goes on with the next character, so a later
                // placeholder is still found: "{a{0}" with the argument 7 gives "{a7".
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine

namespace engine::detail {

namespace {
std::string fixed2(float v) {
    std::ostringstream out;
    // A new stream takes the global locale, which could write a decimal comma or group the digits.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(2);
    out << v;
    return out.str();
}
}  // namespace

std::string vectorText(Vec3 v) {
    return "(" + fixed2(v.x) + ", " + fixed2(v.y) + ", " + fixed2(v.z) + ")";
}

std::string vectorText(Vec2 v) {
    return "(" + fixed2(v.x) + ", " + fixed2(v.y) + ")";
}

}  // namespace engine::detail
