// The component registry and the built-in field readers.
#include "engine/core/registry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

// Keeps one description per component type, found by name or by C++ type, and turns parsed values
// into field values. Look-ups of fields and methods start at the type itself and go on through its
// bases, which are resolved through this same registry. The readers throw FieldError on a value of
// the wrong shape, and most of them report it through badField. The registry is created on the
// first call, so registration can run during static initialisation whatever the order of the
// source files.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::add(std::string name, std::type_index type) {
    // Both keys are checked before either map changes, so a refused registration leaves the
    // registry as it was.
    if (byName_.count(name) || byType_.count(type))
        throw std::logic_error("the component type \"" + name + "\" is registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // byName_ owns the entry and byType_ only points to it. The entry is on the heap, so its
    // address stays valid when the maps grow.
    TypeInfo* raw = info.get();
    byName_[name] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* Registry::byName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::byType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The type's own fields come first, so a derived field hides one of the same name in a base. Bases
// are searched depth first in the order they were added, and unregistered ones are skipped.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    for (auto b : bases)
        if (const TypeInfo* base = Registry::instance().byType(b))
            if (const FieldInfo* f = base->field(n)) return f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    for (auto b : bases)
        if (const TypeInfo* base = Registry::instance().byType(b))
            if (const MethodInfo* m = base->method(n)) return m;
    return nullptr;
}

// True means that the method was found and called, not that it achieved anything; an unregistered
// type or unknown name gives false without an error.
bool Registry::call(Component& target, std::string_view method, const CallArg& arg) const {
    const TypeInfo* info = of(target);
    const MethodInfo* m = info ? info->method(method) : nullptr;
    if (!m) return false;
    m->call(target, arg);
    return true;
}

void detail::addBase(TypeInfo& info, std::type_index base) {
    info.bases.push_back(base);
}

// The handle is dropped here; Component::startRoutine by name picks the routine up from the end of
// the component's list.
void detail::startReturnedRoutine(Component& c, Routine r) {
    c.startRoutine(std::move(r));
}

// The result is the position in names, so the list has to follow the enum's numbering from 0. With
// "Left" and "Right", the text "Right" and the number 1 both give 1, while 1.5 and 2 are refused.
// Text must match exactly, including case.
long long detail::enumValue(const Value& v, std::span<const char* const> names) {
    std::string expected;
    for (size_t i = 0; i < names.size(); ++i) expected += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    if (v.isString()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (v.asString() == names[i]) return static_cast<long long>(i);
        throw FieldError("expected one of " + expected + ", got \"" + v.asString() + "\"");
    }
    if (v.isNumber()) {
        // The range is tested before the cast, since converting a double that doesn't fit into
        // long long is undefined; the comparison after it rejects fractions.
        const double d = v.asNumber();
        if (d >= 0 && d < static_cast<double>(names.size()) &&
            d == static_cast<double>(static_cast<long long>(d)))
            return static_cast<long long>(d);
    }
    badField(("one of " + expected + " (or its number)").c_str(), v);
}

// Never returns: enumValue and vectorOf end with this call in place of a return value.
void detail::badField(const char* expected, const Value& got) {
    throw FieldError(std::string("expected ") + expected + ", got " + got.kindName());
}

float detail::numberOf(const Value& v) {
    if (!v.isNumber()) badField("a number", v);
    return static_cast<float>(v.asNumber());
}

Vec3 detail::vectorOf(const Value& v, int minCount) {
    // minCount has to be at least 2, because the first two elements are read without a further
    // check. A missing third element gives z = 0.
    if (v.isArray() && static_cast<int>(v.asArray().size()) >= minCount && v.asArray().size() <= 3) {
        const auto& a = v.asArray();
        return {numberOf(a[0]), numberOf(a[1]), a.size() > 2 ? numberOf(a[2]) : 0.0f};
    }
    if (v.isObject()) {
        // Members left out stay 0 and minCount plays no part: {"y": 2} gives (0, 2, 0). An unknown
        // name is an error, so a misspelt member is not silently ignored.
        Vec3 out;
        for (auto& [k, m] : v.asObject()) {
            if (k == "x")
                out.x = numberOf(m);
            else if (k == "y")
                out.y = numberOf(m);
            else if (k == "z")
                out.z = numberOf(m);
            else
                throw FieldError("unknown vector member \"" + k + "\"");
        }
        return out;
    }
    badField(minCount == 2 ? "[x, y] or [x, y, z]" : "[x, y, z]", v);
}

void FieldTraits<Color>::read(Color& out, const Value& v, FieldContext&) {
    if (v.isString()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string& s = v.asString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(),
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            // Reads the i-th pair of digits after the '#': "ff" gives 1 and "80" gives 128 / 255,
            // about 0.502. The digits were checked above, so stoi can't fail here.
            auto byte = [&](int i) { return std::stoi(s.substr(1 + i * 2, 2), nullptr, 16) / 255.0f; };
            out = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
            return;
        }
        throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    }
    if (!v.isArray() || v.asArray().size() < 3 || v.asArray().size() > 4)
        detail::badField("[r, g, b] or [r, g, b, a]", v);
    const auto& a = v.asArray();
    // Numbers are taken as they stand, neither divided by 255 nor clamped: full red is [1, 0, 0].
    // Alpha defaults to 1.
    out = {detail::numberOf(a[0]), detail::numberOf(a[1]), detail::numberOf(a[2]),
           a.size() > 3 ? detail::numberOf(a[3]) : 1.0f};
}

std::string detail::refId(const Value& v) {
    const Value* id = v.member("$ref");
    // "$ref" has to be the only member, so additional data beside a reference is reported instead
    // of being dropped.
    if (!id || !id->isString() || v.asObject().size() != 1) badField("a reference {\"$ref\": \"id\"}", v);
    return id->asString();
}

void FieldTraits<Handle<GameObject>>::read(Handle<GameObject>& out, const Value& v, FieldContext& ctx) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    out = ctx.object(detail::refId(v));
}

// The id may name a component or an object, and the component is tried first. For an object, pick
// chooses the component, and finding none is an error rather than an empty reference.
Component* detail::componentRef(const Value& v, FieldContext& ctx,
                                const std::function<Component*(GameObject&)>& pick, const char* typeName) {
    std::string id = refId(v);
    if (Component* c = ctx.component(id)) return c;
    GameObject* o = ctx.object(id);
    Component* c = pick(*o);
    if (!c) throw FieldError("object \"" + id + "\" has no component of the field's type");
    return c;
}

}  // namespace engine
