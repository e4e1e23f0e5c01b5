// Logging: information, warnings and errors, printed to stderr and kept by any open capture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace log {
void write(LogLevel level, std::string_view text);
inline void info(std::string_view text) {
    write(LogLevel::Info, text);
}
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text);
}

// Shorthands that fill "{0}", "{1}" ... placeholders first.
template <class... Args>
void info(std::string_view pattern, const Args&... args) {
    write(LogLevel::Info, engine::format(pattern, args...));
}
template <class... Args>
void warning(std::string_view pattern, const Args&... args) {
    write(LogLevel::Warning, engine::format(pattern, args...));
}
template <class... Args>
void error(std::string_view pattern, const Args&... args) {
    write(LogLevel::Error, engine::format(pattern, args...));
}

// Below this level nothing reaches stderr (captures still see everything). Default: Info.
void setConsoleLevel(LogLevel level);
}  // namespace log

// Records every entry written while it lives; captures nest. Tests read what the code logged.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // True when some entry (of the level, if given) contains the text.
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    int count(LogLevel level) const;
    void clear() { entries_.clear(); }

  private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
};

}  // namespace engine
