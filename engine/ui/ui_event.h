// Interface events that buttons and sliders raise: calls bound in the scene (a target object, a component
// type, a method registered by name and its argument) and listeners added from code.
//
// A bound call in a scene file:
//   { "target": {"$ref": "journal"}, "component": "NoteButton", "method": "Click" }
//   { "target": {"$ref": "tabs"}, "component": "NoteDia", "method": "NoteButton", "argument": 3 }
// The argument is a number (int or float methods), a string, true/false (as 1/0) or {"$ref": id} (an object);
// a slider passes its value to a float method bound without an argument.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

struct PersistentCall {
    Handle<GameObject> target;
    std::string component;
    std::string method;
    bool hasArgument = false;
    CallArg argument;

    // Calls it; an error names the source object when the target, component or method is missing.
    void invoke(const Component& source, const CallArg* dynamicArgument = nullptr) const;
};

template <>
struct FieldTraits<PersistentCall> {
    static constexpr const char* kind = "call";
    static void read(PersistentCall& out, const Value& v, FieldContext& ctx);
};

template <class... Args>
class UiEvent {
  public:
    std::vector<PersistentCall> calls;

    int addListener(std::function<void(Args...)> listener) {
        listeners_.emplace_back(next_, std::move(listener));
        return next_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // The bound calls first, then the listeners (a listener may add or remove listeners).
    void invoke(const Component& source, Args... args) const {
        CallArg dynamic;
        if constexpr (sizeof...(Args) == 1) {
            ((dynamic.floatValue = static_cast<float>(args), dynamic.intValue = static_cast<int>(args)), ...);
        }
        for (const PersistentCall& call : std::vector<PersistentCall>(calls))
            call.invoke(source, sizeof...(Args) == 1 ? &dynamic : nullptr);
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) listener(args...);
    }

  private:
    std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
    int next_ = 1;
};

template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
    static constexpr const char* kind = "event";
    static void read(UiEvent<Args...>& out, const Value& v, FieldContext& ctx) {
        FieldTraits<std::vector<PersistentCall>>::read(out.calls, v, ctx);
    }
};

}  // namespace engine
