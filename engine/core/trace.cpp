// The trace: the sink, the declared kinds and the JSON form of values.
#include "engine/core/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Passes reported events to the one installed sink and turns values into JSON text. Each kind adds
// its own address to a shared list as it is constructed, and lookups scan that list. The list is a
// function-local static, built at first use, so kinds at namespace scope in different source files
// can register in whatever order their initialisers run.
std::vector<const TraceKind*>& registry() {
    static std::vector<const TraceKind*> kinds;
    return kinds;
}

// True while the sink handles an event. The Guard in record() clears it even if the sink throws,
// so later events still get through.
bool recording = false;

// The shortest text that reads back as the same number; JSON has no infinities or NaN, so they are null.
void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char text[32];
    // to_chars writes no terminating zero, so the returned end pointer marks where the text stops.
    // A float arrives widened to double: 0.1f comes out as 0.10000000149011612.
    out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

}  // namespace

void TraceValue::appendJson(std::string& out) const {
    switch (type_) {
        case Type::Bool:
            out += whole_ ? "true" : "false";
            break;
        case Type::Whole:
            out += std::to_string(whole_);
            break;
        case Type::Real:
            appendNumber(out, real_);
            break;
        case Type::Text:
            trace::appendJsonString(out, text_);
            break;
        case Type::Json:
            out += text_;
            break;
    }
}

std::string TraceValue::plain() const {
    if (type_ == Type::Text || type_ == Type::Json) return std::string(text_);
    std::string out;
    appendJson(out);
    return out;
}

void trace::setSink(TraceSink* sink) {
    detail::sink = sink;
}

void trace::record(std::string_view kind, std::span<const TraceField> fields) {
    if (!detail::sink || recording) return;
    struct Guard {
        Guard() { recording = true; }
        ~Guard() { recording = false; }
    } guard;
    detail::sink->record(kind, fields);
}

void trace::appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

TraceKind::TraceKind(std::string_view name, std::vector<std::string_view> fields)
    : name_(name), fields_(std::move(fields)) {
    // This must come before push_back, or the kind would find itself. The registry keeps the
    // address, which is why kinds cannot be copied.
    if (find(name)) throw std::logic_error("the trace event \"" + std::string(name) + "\" is declared twice");
    registry().push_back(this);
}

bool TraceKind::hasField(std::string_view field) const {
    return std::find(fields_.begin(), fields_.end(), field) != fields_.end();
}

const TraceKind* TraceKind::find(std::string_view name) {
    for (const TraceKind* kind : registry())
        if (kind->name() == name) return kind;
    return nullptr;
}

const std::vector<const TraceKind*>& TraceKind::all() {
    return registry();
}

}  // namespace engine
