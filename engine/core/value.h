// Value: the engine's own small tree of data values, in which scene files hand editor fields to components
// (so that no component needs the JSON library).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Holds one data value, which may be an array or object of further values, in a variant. Callers
// test the kind with an is...() method and then read it with the matching as...() method, which
// throws std::bad_variant_access for another kind. Whole numbers and floats are stored as double,
// so there is one number kind.
class Value {
  public:
    using Array = std::vector<Value>;
    using Members = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(double d) : data_(d) {}
    Value(int i) : data_(static_cast<double>(i)) {}
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(std::string s) : data_(std::move(s)) {}
    // Without this overload a string literal would convert to bool and be stored as true.
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Members m) : data_(std::move(m)) {}

    bool isNull() const { return data_.index() == 0; }
    bool isBool() const { return data_.index() == 1; }
    bool isNumber() const { return data_.index() == 2; }
    bool isString() const { return data_.index() == 3; }
    bool isArray() const { return data_.index() == 4; }
    bool isObject() const { return data_.index() == 5; }

    bool asBool() const { return std::get<bool>(data_); }
    double asNumber() const { return std::get<double>(data_); }
    const std::string& asString() const { return std::get<std::string>(data_); }
    const Array& asArray() const { return std::get<Array>(data_); }
    const Members& asObject() const { return std::get<Members>(data_); }
    // A member of an object value, or nullptr.
    const Value* member(std::string_view key) const {
        if (!isObject()) return nullptr;
        // Members keep their insertion order and may repeat a key; the first match wins.
        for (auto& [k, v] : asObject())
            if (k == key) return &v;
        return nullptr;
    }
    const char* kindName() const {
        static const char* names[] = {"null", "a boolean", "a number", "a string", "an array", "an object"};
        return names[data_.index()];
    }

  private:
    // The order of the alternatives is fixed by the index tests above and by the names in
    // kindName(); change all of them together.
    std::variant<std::nullptr_t, bool, double, std::string, Array, Members> data_;
};

}  // namespace engine
