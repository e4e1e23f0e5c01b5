// The one reader of the engine's JSON data files (scenes, templates, animations, flowcharts, the font map,
// sound and picture descriptors, the project's settings, achievements): comments are allowed, every value
// knows its line and column, and every fault in a file, of syntax or of content, is one DataError that reads
// "file:line:column: place: message", the place being where in the document the loader was ("layers[0]
// .states[2]", "objects[3] \"Door\" > components[1] (Fade)").
//
//   DataDocument doc = readData(path, "anim/Hero.controller.json");
//   const DataNode& states = doc.root.at("states", "(top)");
//   float speed = static_cast<float>(states.items("states")[0].at("speed", "states[0]").number("speed"));
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class DataError : public std::runtime_error {
  public:
    // A line of 0 is no place in the text (a file that cannot be read): "file: place: message".
    DataError(std::string file, int line, int column, std::string place, std::string message);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& place() const { return place_; }
    const std::string& message() const { return message_; }

  private:
    std::string file_;
    int line_, column_;
    std::string place_, message_;
};

class DataNode {
  public:
    using Items = std::vector<DataNode>;
    using Members = std::vector<std::pair<std::string, DataNode>>;
    enum class Kind : unsigned char { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    // A number written without a fraction or an exponent.
    bool isWhole() const { return isNumber() && whole_; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }
    const char* kindName() const;

    const std::string& file() const { return *file_; }
    int line() const { return line_; }
    int column() const { return column_; }

    // The value as one kind; a value of another kind is a DataError here: "expected a number, got a string".
    bool boolean(std::string_view place) const;
    double number(std::string_view place) const;  // finite
    int whole(std::string_view place) const;
    const std::string& text(std::string_view place) const;
    const Items& items(std::string_view place) const;
    const Members& members(std::string_view place) const;

    // A member of an object: nullptr when absent (or when this is not an object); `at` fails "missing".
    const DataNode* find(std::string_view key) const;
    const DataNode& at(std::string_view key, std::string_view place) const;
    // A string member of an object: "" when absent; a value of another kind fails "\"key\" must be a string".
    std::string optionalText(std::string_view key, std::string_view place) const;
    // Fails unless this is an object whose keys are all among these.
    void expectOnly(std::initializer_list<std::string_view> keys, std::string_view place) const;
    // A DataError at this value: thrown, or made for a loader that logs it and goes on.
    [[noreturn]] void fail(std::string_view place, std::string message) const;
    DataError error(std::string_view place, std::string message) const;

    // The value without its places, as the component fields take it.
    Value toValue() const;
    // The value as compact JSON text, for messages.
    std::string dump() const;

  private:
    friend class DataParser;
    std::variant<std::nullptr_t, bool, double, std::string, Items, Members> data_;
    const std::string* file_ = nullptr;  // the document's
    int line_ = 0, column_ = 0;
    bool whole_ = false;
};

// A parsed file: the root value and the file name its values point at.
struct DataDocument {
    std::unique_ptr<std::string> file;
    DataNode root;
};

// Parses a whole text; `file` names it in errors. A syntax error is a DataError "file:line:column: parse
// error: what".
DataDocument parseData(std::string_view text, std::string file);
// Reads and parses a file, named in errors as `shown` (its path when empty).
DataDocument readData(const std::filesystem::path& path, std::string shown = {});

// A number in the shortest form that reads back the same, for a program that writes a data file (texts are
// written with trace::appendJsonString).
std::string jsonNumber(double number);

// The place of a member or an element inside a place: "layers" + "states" is "layers.states", "states" and
// 2 is "states[2]"; the top of a document is "(top)".
std::string memberPlace(std::string_view place, std::string_view key);
std::string elementPlace(std::string_view place, size_t index);

}  // namespace engine
