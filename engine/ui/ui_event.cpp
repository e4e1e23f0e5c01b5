// Bound calls: reading them from scene files (checked against the registry) and calling them by name.
#include "engine/ui/ui_event.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

// Bound calls are checked once when read and looked up afresh when invoked. read() throws a
// FieldError for a malformed call or a name the registry does not know. invoke() finds the object,
// its component and the method at that moment; a failure there is logged and drops this call
// alone, so the event's other calls still run.
void PersistentCall::invoke(const Component& source, const CallArg* dynamicArgument) const {
    GameObject* object = target.get();
    if (!object) {
        log::error("{0}: the target of {1}.{2} is missing", source.name(), component, method);
        return;
    }
    Component* c = object->componentByTypeName(component);
    if (!c) {
        log::error("{0}: {1} has no {2} for {2}.{3}", source.name(), object->name, component, method);
        return;
    }
    // An argument written in the scene wins over the event's value: a call bound with 3 gets 3
    // wherever the slider stands. With neither, the default CallArg is passed.
    const CallArg& arg = hasArgument || !dynamicArgument ? argument : *dynamicArgument;
    if (!Registry::instance().call(*c, method, arg))
        log::error("{0}: {1} has no method {2} to call", source.name(), component, method);
}

void FieldTraits<PersistentCall>::read(PersistentCall& out, const Value& v, FieldContext& ctx) {
    if (!v.isObject()) detail::badField("a call {\"target\", \"component\", \"method\", \"argument\"}", v);
    // Filled apart from out, which stays untouched if anything below throws.
    PersistentCall call;
    bool hasTarget = false;
    for (auto& [key, member] : v.asObject()) {
        if (key == "target") {
            FieldTraits<Handle<GameObject>>::read(call.target, member, ctx);
            // Records that the key was present, not that the handle leads to an object.
            hasTarget = true;
        } else if (key == "component") {
            FieldTraits<std::string>::read(call.component, member, ctx);
        } else if (key == "method") {
            FieldTraits<std::string>::read(call.method, member, ctx);
        } else if (key == "argument") {
            call.hasArgument = true;
            if (member.isNumber()) {
                call.argument.floatValue = static_cast<float>(member.asNumber());
                // Both forms are kept because the method's argument kind is not looked up yet: 2.6
                // is stored as the float 2.6 and the int 3.
                call.argument.intValue = static_cast<int>(std::lround(member.asNumber()));
            } else if (member.isBool()) {
                call.argument.intValue = member.asBool() ? 1 : 0;
            } else if (member.isString()) {
                call.argument.stringValue = member.asString();
            } else if (member.isObject()) {
                FieldTraits<Handle<GameObject>>::read(call.argument.objectValue, member, ctx);
            } else {
                detail::badField("a number, true/false, a string or {\"$ref\": id} as \"argument\"", member);
            }
        } else {
            throw FieldError("unknown member \"" + key + "\" in a call");
        }
    }
    // Checked after the loop since the keys may come in any order; an empty name counts as
    // missing.
    if (!hasTarget || call.component.empty() || call.method.empty())
        throw FieldError("a call needs \"target\", \"component\" and \"method\"");
    const TypeInfo* type = Registry::instance().byName(call.component);
    if (!type) throw FieldError("no component type \"" + call.component + "\"");
    const MethodInfo* method = type->method(call.method);
    if (!method) throw FieldError(call.component + " has no method \"" + call.method + "\"");
    // The reverse is allowed: a method that takes an argument may be bound without one, as a
    // slider supplies its value when it invokes the call.
    if (call.hasArgument && method->arg == ArgKind::None)
        throw FieldError(call.component + "." + call.method + " takes no argument");
    out = std::move(call);
}

}  // namespace engine
