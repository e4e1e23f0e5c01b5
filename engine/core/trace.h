// The run's trace: what happens in a run as typed events (a scene loaded, a dialogue line shown, a save
// written, a warning logged), handed to the one sink the program installs. The headless runner writes them
// as JSON lines and waits on them; without a sink an event costs one test of a pointer.
//
// Adding an event takes two lines. Declare its kind once, naming its fields, at namespace scope in the file
// that reports it (or `extern` in a header of the lowest area that needs it, when several areas report it):
//     const engine::TraceEvent kBattleEnded{"battle-end", {"kind", "result"}};
// and report it where it happens, one value per field in the declared order:
//     kBattleEnded.emit(kind, won ? "won" : "lost");
// A value is a string, a whole or real number, a bool, or engine::TraceJson{text} for a JSON text of its own.
// Play scripts can wait on the new kind at once (`until battle-end result=won`): the script checker knows
// every declared kind and its fields. Kind names are lower-case words joined by '-'.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A value that is JSON text already (an object, an array).
struct TraceJson {
    std::string_view text;
};

// One field's value. It refers to the caller's text, so it lives no longer than the report.
class TraceValue {
  public:
    enum class Type { Bool, Whole, Real, Text, Json };

    TraceValue(bool v) : type_(Type::Bool), whole_(v) {}
    TraceValue(int v) : type_(Type::Whole), whole_(v) {}
    TraceValue(long long v) : type_(Type::Whole), whole_(v) {}
    TraceValue(float v) : type_(Type::Real), real_(v) {}
    TraceValue(double v) : type_(Type::Real), real_(v) {}
    TraceValue(const char* v) : type_(Type::Text), text_(v) {}
    TraceValue(std::string_view v) : type_(Type::Text), text_(v) {}
    TraceValue(const std::string& v) : type_(Type::Text), text_(v) {}
    TraceValue(TraceJson v) : type_(Type::Json), text_(v.text) {}
    // Anything else (a pointer that would read as a bool, an unsigned size) is a mistake at the call.
    template <class T>
    TraceValue(const T&) = delete;

    Type type() const { return type_; }
    // Appends the value as JSON.
    void appendJson(std::string& out) const;
    // The value as a script writes it: text as it is, numbers in their shortest form, true or false, JSON
    // text as it is.
    std::string plain() const;

  private:
    Type type_;
    long long whole_ = 0;
    double real_ = 0;
    std::string_view text_;
};

struct TraceField {
    std::string_view name;
    TraceValue value;
};

// Receives every event of the run, in the order they happen.
class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void record(std::string_view kind, std::span<const TraceField> fields) = 0;
};

namespace trace {
namespace detail {
inline TraceSink* sink = nullptr;
}
// The sink of the run, or nullptr (the default: nothing is recorded). The caller keeps it alive.
void setSink(TraceSink* sink);
inline bool active() {
    return detail::sink != nullptr;
}
// Hands an event to the sink. An event reported while the sink records one (the sink's own doing) is
// dropped, so a sink never re-enters itself.
void record(std::string_view kind, std::span<const TraceField> fields);
// Appends a text as a JSON string, quotes included.
void appendJsonString(std::string& out, std::string_view text);
}  // namespace trace

// A declared kind of event: its name and its fields, known to every part of the program from start-up on.
class TraceKind {
  public:
    TraceKind(const TraceKind&) = delete;
    TraceKind& operator=(const TraceKind&) = delete;

    std::string_view name() const { return name_; }
    const std::vector<std::string_view>& fields() const { return fields_; }
    bool hasField(std::string_view field) const;

    // The declared kind of that name, or nullptr.
    static const TraceKind* find(std::string_view name);
    // Every declared kind, in declaration order.
    static const std::vector<const TraceKind*>& all();

  protected:
    // Registers the kind; a name declared twice is a fault of the program and throws std::logic_error.
    TraceKind(std::string_view name, std::vector<std::string_view> fields);
    ~TraceKind() = default;

  private:
    std::string_view name_;
    std::vector<std::string_view> fields_;
};

template <std::size_t N>
class TraceEvent : public TraceKind {
  public:
    TraceEvent(std::string_view name, const char* const (&fields)[N])
        : TraceKind(name, std::vector<std::string_view>(std::begin(fields), std::end(fields))) {}

    template <class... V>
    void emit(const V&... values) const {
        static_assert(sizeof...(V) == N, "one value per declared field");
        if (trace::active()) send(std::index_sequence_for<V...>{}, values...);
    }

  private:
    template <std::size_t... I, class... V>
    void send(std::index_sequence<I...>, const V&... values) const {
        const TraceField fields[] = {TraceField{this->fields()[I], TraceValue(values)}...};
        trace::record(name(), fields);
    }
};

}  // namespace engine
