// The component registry: each component type registers once, by class name, its editor fields (so scene
// files can set them) and the public methods that scenes, animation events, buttons and delayed calls name.
//
//   void Fade::reflect(engine::TypeBuilder<Fade>& t) {
//       t.field("fadeInTime", &Fade::fadeInTime);
//       t.method("FadeOutToNextLevel", &Fade::FadeOutToNextLevel);
//   }
//   ENGINE_REGISTER_COMPONENT(Fade)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace engine {

// Raised by a field reader for a value it cannot take; the scene loader adds the file and the place.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field reader may ask of the scene being loaded.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // The object or component a reference names ({"$ref": "id"}); throws FieldError when there is none.
    virtual GameObject* object(const std::string& id) = 0;
    virtual Component* component(const std::string& id) = 0;
};

// The argument of a call by name. A method taking an int, float, string or object reads its own member.
struct CallArg {
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    Handle<GameObject> objectValue;
};

enum class ArgKind { None, Int, Float, String, Object };

// What the text of a field names (a text field, or a list of them), so that the data checker can refuse a
// name that does not exist: a scene of the build list or the scene folder, a key of a text table, a sound
// that a player of the scenes holds, a state of the animator on the same object, a sorting layer or a tag
// of the project, a template.
enum class NameKind { None, Scene, Key, Sound, AnimatorState, SortingLayer, Tag, Template };

struct FieldMeaning {
    NameKind kind = NameKind::None;
    std::string table;  // for a key: the resource path of its text table ("Story Script/Story Dialogue")
};

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<void(Component&, const Value&, FieldContext&)> read;
    // The field's current value, for the kinds that have a plain value (numbers, bools, strings, vectors,
    // colours, enumerations, and lists of those); empty for references.
    std::function<Value(const Component&)> get;
    FieldMeaning meaning;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const CallArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<std::type_index> bases;  // registered base classes, looked up when a name is not found here
    bool takesPointer = false;           // it answers the pointer on its object's colliders (onMouseDown ...)

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

class Registry {
  public:
    static Registry& instance();
    const TypeInfo* byName(std::string_view name) const;
    const TypeInfo* byType(std::type_index type) const;
    // The registered type of a live component (its most derived registered class).
    const TypeInfo* of(const Component& c) const { return byType(typeid(c)); }
    // Calls a method by name on one component; false when it has no such method.
    bool call(Component& target, std::string_view method, const CallArg& arg = {}) const;

    // Registers a type; a name or a type registered before is a programming error (std::logic_error).
    TypeInfo& add(std::string name, std::type_index type);

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// ---- Field readers --------------------------------------------------------------------------------------
// Specialise FieldTraits<T> for a new field type: `static void read(T&, const Value&, FieldContext&)` (throw
// FieldError on a bad value) and `static constexpr const char* kind`.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
[[noreturn]] void badField(const char* expected, const Value& got);
float numberOf(const Value& v);
Vec3 vectorOf(const Value& v, int minCount);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static constexpr const char* kind = "bool";
    static void read(bool& out, const Value& v, FieldContext&) {
        if (!v.isBool()) detail::badField("a boolean", v);
        out = v.asBool();
    }
    static Value write(bool v) { return Value(v); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kind = std::is_integral_v<T> ? "int" : "float";
    static void read(T& out, const Value& v, FieldContext&) {
        if (!v.isNumber()) detail::badField("a number", v);
        double d = v.asNumber();
        if constexpr (std::is_integral_v<T>) {
            if (d != static_cast<double>(static_cast<long long>(d))) detail::badField("a whole number", v);
        }
        out = static_cast<T>(d);
    }
    static Value write(T v) { return Value(static_cast<double>(v)); }
};

namespace detail {
// Reads an enumeration value by name or by number; the names are those of ENGINE_ENUM_NAMES.
long long enumValue(const Value& v, std::span<const char* const> names);
}  // namespace detail

// An enumeration takes the name of its value (when it declares names) or its number.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kind = "enum";
    static void read(T& out, const Value& v, FieldContext&) {
        if constexpr (requires { enumNames(T{}); }) {
            out = static_cast<T>(detail::enumValue(v, enumNames(T{})));
        } else {
            if (!v.isNumber()) detail::badField("a number (enumeration value)", v);
            out = static_cast<T>(static_cast<long long>(v.asNumber()));
        }
    }
    static Value write(T v) {
        const auto number = static_cast<long long>(v);
        if constexpr (requires { enumNames(T{}); }) {
            auto names = enumNames(T{});
            if (number >= 0 && number < static_cast<long long>(names.size())) return Value(names[number]);
        }
        return Value(static_cast<double>(number));
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kind = "string";
    static void read(std::string& out, const Value& v, FieldContext&) {
        if (!v.isString()) detail::badField("a string", v);
        out = v.asString();
    }
    static Value write(const std::string& v) { return Value(v); }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr const char* kind = "vector2";
    static void read(Vec2& out, const Value& v, FieldContext&) { out = detail::vectorOf(v, 2).xy(); }
    static Value write(Vec2 v) { return Value(Value::Array{v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr const char* kind = "vector3";
    static void read(Vec3& out, const Value& v, FieldContext&) { out = detail::vectorOf(v, 2); }
    static Value write(Vec3 v) { return Value(Value::Array{v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Color> {
    static constexpr const char* kind = "color";
    static void read(Color& out, const Value& v, FieldContext&);
    static Value write(Color c) { return Value(Value::Array{c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldTraits<Rect> {
    static constexpr const char* kind = "rect";
    // [x, y, width, height]
    static void read(Rect& out, const Value& v, FieldContext&) {
        if (!v.isArray() || v.asArray().size() != 4) detail::badField("[x, y, width, height]", v);
        const auto& a = v.asArray();
        out = {detail::numberOf(a[0]), detail::numberOf(a[1]), detail::numberOf(a[2]),
               detail::numberOf(a[3])};
    }
    static Value write(const Rect& r) { return Value(Value::Array{r.x, r.y, r.width, r.height}); }
};

// A template (data/templates/<name>.json) that a component makes copies of; in a scene file its name.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

template <>
struct FieldTraits<TemplateRef> {
    static constexpr const char* kind = "template";
    static void read(TemplateRef& out, const Value& v, FieldContext&) {
        if (v.isNull()) {
            out.name.clear();
            return;
        }
        if (!v.isString()) detail::badField("a template name", v);
        out.name = v.asString();
    }
    static Value write(const TemplateRef& t) { return Value(t.name); }
};

// References: {"$ref": "id"} names an object (or a component) of the same scene; null clears.
template <>
struct FieldTraits<Handle<GameObject>> {
    static constexpr const char* kind = "object";
    static void read(Handle<GameObject>& out, const Value& v, FieldContext& ctx);
};

namespace detail {
std::string refId(const Value& v);  // the id of a {"$ref": id} value; throws FieldError otherwise
Component* componentRef(const Value& v, FieldContext& ctx, const std::function<Component*(GameObject&)>& pick,
                        const char* typeName);
}  // namespace detail

template <class T>
struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "component";
    static void read(Handle<T>& out, const Value& v, FieldContext& ctx) {
        if (v.isNull()) {
            out.reset();
            return;
        }
        Component* c = detail::componentRef(
            v, ctx, [](GameObject& o) -> Component* { return o.getComponent<T>(); }, typeid(T).name());
        T* t = dynamic_cast<T*>(c);
        if (!t) throw FieldError("the referenced component is not of the field's type");
        out = t;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* kind = "list";
    static Value write(const std::vector<T>& items) requires requires(const T& t) {
        FieldTraits<T>::write(t);
    }
    {
        Value::Array out;
        for (const T& item : items) out.push_back(FieldTraits<T>::write(item));
        return Value(std::move(out));
    }
    static void read(std::vector<T>& out, const Value& v, FieldContext& ctx) {
        if (!v.isArray()) detail::badField("an array", v);
        std::vector<T> items(v.asArray().size());
        for (size_t i = 0; i < items.size(); ++i) {
            try {
                FieldTraits<T>::read(items[i], v.asArray()[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(items);
    }
};

// A plain record field: {"member": value, ...} read member by member through a describe() hook:
//   struct Row { int a; std::string b; template <class V> static void describe(V& v) { v("a", &Row::a); ... }
//   };
template <class T>
requires requires {
    T::template describe<int>;
}
struct FieldTraits<T> {
    static constexpr const char* kind = "record";
    static void read(T& out, const Value& v, FieldContext& ctx) {
        if (!v.isObject()) detail::badField("an object", v);
        for (auto& [key, value] : v.asObject()) {
            bool known = false;
            auto visit = [&](const char* name, auto T::*member) {
                if (known || key != name) return;
                known = true;
                using M = std::remove_reference_t<decltype(out.*member)>;
                try {
                    FieldTraits<M>::read(out.*member, value, ctx);
                } catch (const FieldError& e) {
                    throw FieldError("member \"" + key + "\": " + e.what());
                }
            };
            T::describe(visit);
            if (!known) throw FieldError("unknown member \"" + key + "\"");
        }
    }
};

// ---- Type builder -----------------------------------------------------------------------------------------
namespace detail {
template <class M>
struct MethodArgs;
template <class C, class R, class... A>
struct MethodArgs<R (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<std::remove_cvref_t<A>...>;
};
template <class C, class R, class... A>
struct MethodArgs<R (C::*)(A...) const> : MethodArgs<R (C::*)(A...)> {};

template <class Arg>
constexpr ArgKind argKindOf() {
    if constexpr (std::is_same_v<Arg, int> || std::is_enum_v<Arg>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<Arg, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<Arg, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<Arg, GameObject*>)
        return ArgKind::Object;
    else
        static_assert(sizeof(Arg) == 0, "methods take no argument, or one int, float, string or object");
}

template <class Arg>
Arg argOf(const CallArg& a) {
    if constexpr (std::is_same_v<Arg, int>)
        return a.intValue;
    else if constexpr (std::is_enum_v<Arg>)
        return static_cast<Arg>(a.intValue);
    else if constexpr (std::is_same_v<Arg, float>)
        return a.floatValue;
    else if constexpr (std::is_same_v<Arg, std::string>)
        return a.stringValue;
    else
        return a.objectValue.get();
}

void startReturnedRoutine(Component& c, Routine r);
void addBase(TypeInfo& info, std::type_index base);

template <class T, class F, class... A>
void callMember(T& self, F fn, A&&... args) {
    using R = decltype((self.*fn)(std::forward<A>(args)...));
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>)
        startReturnedRoutine(self, (self.*fn)(args...));
    else
        (void)(self.*fn)(std::forward<A>(args)...);
}
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(const char* name, M T::*member) {
        FieldInfo f{name,
                    FieldTraits<M>::kind,
                    [member](Component& c, const Value& v, FieldContext& ctx) {
                        FieldTraits<M>::read(static_cast<T&>(c).*member, v, ctx);
                    },
                    {},
                    {}};
        if constexpr (requires(const M& m) { FieldTraits<M>::write(m); })
            f.get = [member](const Component& c) {
                return FieldTraits<M>::write(static_cast<const T&>(c).*member);
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Declares what the field just added names, for the data checker: .field("nextSceneName", ...)
    // .names(engine::NameKind::Scene); a key names its table too: .names(engine::NameKind::Key, "Story
    // Script/Story Dialogue").
    TypeBuilder& names(NameKind kind, std::string table = {}) {
        info_.fields.back().meaning = {kind, std::move(table)};
        return *this;
    }

    // A method with no argument or one int, float, string or GameObject* argument; a returned Routine is
    // started on the component.
    template <class F>
    requires std::is_member_function_pointer_v<F> TypeBuilder& method(const char* name, F fn) {
        using Args = typename detail::MethodArgs<F>::Args;
        if constexpr (std::tuple_size_v<Args> == 0) {
            info_.methods.push_back({name, ArgKind::None, [fn](Component& c, const CallArg&) {
                                         detail::callMember(static_cast<T&>(c), fn);
                                     }});
        } else {
            static_assert(std::tuple_size_v<Args> == 1, "methods take at most one argument");
            using Arg = std::tuple_element_t<0, Args>;
            info_.methods.push_back({name, detail::argKindOf<Arg>(), [fn](Component& c, const CallArg& a) {
                                         detail::callMember(static_cast<T&>(c), fn, detail::argOf<Arg>(a));
                                     }});
        }
        return *this;
    }

    // Takes over the fields and methods a registered base class declares.
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        detail::addBase(info_, typeid(B));
        return *this;
    }

  private:
    TypeInfo& info_;
};

namespace detail {
template <class T>
void registerType(const char* name) {
    TypeInfo& info = Registry::instance().add(name, typeid(T));
    info.takesPointer = takesPointerOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] {
            auto c = std::make_unique<T>();
            setHooks(*c, hooksOf<T>());
            return std::unique_ptr<Component>(std::move(c));
        };
    }
    TypeBuilder<T> builder(info);
    T::reflect(builder);
}
}  // namespace detail

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)
// Registers a component type under its class name (or a given name, for types inside a namespace).
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                        \
    namespace {                                                                         \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(registered_component_, __LINE__) = \
        (::engine::detail::registerType<Type>(Name), true);                             \
    }
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)

}  // namespace engine
