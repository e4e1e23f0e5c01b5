// Save files to and from JSON, and the tool's command line.
#include "tools/savefile/savefile.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "engine/serial/nrbf.h"
#include "game/foundation/save/save_format.h"
#include "game/foundation/save/save_json.h"

namespace savefile {

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------------------
// Record to JSON

template <class R>
Json showRecord(const engine::nrbf::Document& document) {
    // Json is an ordered_json, so "type" stays the first key of the output, ahead of the record's
    // own fields. makeRecord accepts that key and checks it, so what show prints can be given back
    // to make.
    Json o = Json::object();
    o["type"] = std::string(SaveRecord<R>::className);
    Json fields = SaveRecordJson(SaveRecordFromDocument<R>(document));
    for (auto& [key, value] : fields.items()) o[key] = value;
    return o;
}

// ---------------------------------------------------------------------------------------------------------
// JSON to record

template <class T>
void fromJson(const Json& j, DotNetList<T>& out, const std::string& path);

// Every conversion error goes through here. The path grows on the way down, ".NAME" for a field
// and "[2]" for an element, so the message names the exact spot in the JSON.
[[noreturn]] void bad(const std::string& path, const std::string& message) {
    throw std::runtime_error(path + ": " + message);
}

std::string kind(const Json& j) {
    return j.type_name();
}

// The fromJson overloads are chosen by the C++ type of the field being filled. Each accepts only
// its own kind of JSON value: 0 or 1 is no bool, and 1.0 is no int.
void fromJson(const Json& j, bool& out, const std::string& path) {
    if (!j.is_boolean()) bad(path, "expected true or false, found " + kind(j));
    out = j.get<bool>();
}
void fromJson(const Json& j, int& out, const std::string& path) {
    if (!j.is_number_integer()) bad(path, "expected a whole number, found " + kind(j));
    // The library keeps unsigned and signed integers apart, so each is compared in its own type.
    // 2147483648 is refused by the first test; a number above the long long range would wrap to a
    // negative one if it were read as signed.
    bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= std::numeric_limits<int>::max()
                                       : j.get<long long>() >= std::numeric_limits<int>::min() &&
                                             j.get<long long>() <= std::numeric_limits<int>::max();
    if (!fits) bad(path, "the number is outside the 32-bit range");
    out = static_cast<int>(j.get<long long>());
}
// JSON has no literals for NaN and the infinities, so these three strings stand for them; a string
// such as "1.5" is refused.
void fromJson(const Json& j, float& out, const std::string& path) {
    if (j.is_string()) {
        const std::string& t = j.get_ref<const std::string&>();
        if (t == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (t == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (t == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            bad(path, "expected a number, found the string " + j.dump());
        return;
    }
    if (!j.is_number()) bad(path, "expected a number, found " + kind(j));
    // Whole numbers pass is_number too, so 3 gives 3.0f. The value is read as a double and then
    // rounded to float.
    out = static_cast<float>(j.get<double>());
}
// Null and "" stay different: null leaves the optional empty, "" gives it an empty string.
void fromJson(const Json& j, std::optional<std::string>& out, const std::string& path) {
    if (j.is_null()) {
        out.reset();
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else {
        bad(path, "expected a string or null, found " + kind(j));
    }
}
void fromJson(const Json& j, std::vector<bool>& out, const std::string& path) {
    if (!j.is_array()) bad(path, "expected an array of true/false, found " + kind(j));
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        // std::vector<bool> packs its elements and cannot hand out a bool&, so each one is
        // converted in a local and then appended.
        bool b = false;
        fromJson(j[i], b, path + "[" + std::to_string(i) + "]");
        out.push_back(b);
    }
}

// Works in two passes over the record's field list. The first refuses unknown keys before any
// field is changed, so a misspelled name is an error and not silently dropped. The second fills
// the fields that the JSON has; an absent one keeps the value r came with.
template <class R>
void recordFromJson(const Json& j, R& r, const std::string& path, bool allowType) {
    if (!j.is_object()) bad(path, "expected an object, found " + kind(j));
    for (auto& [key, value] : j.items()) {
        // Only the outermost record may carry "type". In a nested one it is checked like any other
        // key.
        if (allowType && key == "type") continue;
        bool known = false;
        SaveRecord<R>::Fields(r, [&](std::string_view name, auto&) { known = known || name == key; });
        if (!known) bad(path, std::string(SaveRecord<R>::className) + " has no field " + key);
    }
    SaveRecord<R>::Fields(r, [&](std::string_view name, auto& field) {
        auto it = j.find(std::string(name));
        if (it != j.end()) fromJson(*it, field, path + "." + std::string(name));
    });
}
// Starts from a fresh NoteItem, so fields missing in the JSON get their defaults and not what out
// held before.
void fromJson(const Json& j, NoteItem& out, const std::string& path) {
    out = NoteItem();
    recordFromJson(j, out, path, false);
}

// A list has three forms: null for a null list, a plain array for the items alone, and an object
// that also sets the capacity and version stored with them.
template <class T>
void fromJson(const Json& j, DotNetList<T>& out, const std::string& path) {
    auto element = [&](const Json& e, std::size_t i) {
        T item{};
        fromJson(e, item, path + "[" + std::to_string(i) + "]");
        return item;
    };
    if (j.is_null()) {
        out = DotNetList<T>::Null();
        return;
    }
    if (j.is_array()) {
        // Built through Add, so capacity and version are whatever Add leaves; the object form is
        // the way to set them exactly.
        out = DotNetList<T>();
        for (std::size_t i = 0; i < j.size(); ++i) out.Add(element(j[i], i));
        return;
    }
    if (!j.is_object())
        bad(path,
            "expected a list (an array, {\"items\", \"capacity\", \"version\"} or null), found " + kind(j));
    for (auto& [key, value] : j.items())
        if (key != "items" && key != "capacity" && key != "version") bad(path, "a list has no field " + key);
    auto items = j.find("items");
    if (items == j.end() || !items->is_array()) bad(path, "a list needs \"items\", an array");
    // Without the optional keys the capacity equals the number of items and the version is 0.
    int capacity = static_cast<int>(items->size());
    int version = 0;
    if (auto c = j.find("capacity"); c != j.end()) fromJson(*c, capacity, path + ".capacity");
    if (auto v = j.find("version"); v != j.end()) fromJson(*v, version, path + ".version");
    // Must come before the storage is made: with capacity 2 and 3 items the loop below would write
    // past the end. It also stops a negative capacity, which would become a huge size in the cast.
    if (capacity < static_cast<int>(items->size()))
        bad(path, "capacity " + std::to_string(capacity) + " is below the " + std::to_string(items->size()) +
                      " items");
    // With 3 items and capacity 4, slots 0 to 2 are filled and slot 3 keeps a default value;
    // FromStorage is told the count, 3, separately.
    std::vector<T> storage(static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < items->size(); ++i) storage[i] = element((*items)[i], i);
    out = DotNetList<T>::FromStorage(std::move(storage), static_cast<int>(items->size()), version);
}

template <class R>
std::vector<std::uint8_t> makeRecord(const Json& json, std::string_view library) {
    std::string type(SaveRecord<R>::className);
    if (!json.is_object()) bad(type, "expected an object, found " + kind(json));
    // "type" may be left out, but if present it must equal the type asked for. A value that is not
    // a string compares unequal and is reported as well.
    if (auto t = json.find("type"); t != json.end() && *t != type)
        bad(type, "the JSON says its type is " + t->dump() + ", not " + type);
    R record;
    recordFromJson(json, record, type, true);
    return WriteSaveRecord(record, library);
}

// ---------------------------------------------------------------------------------------------------------
// Command line

constexpr std::string_view Usage =
    "usage: savefile show FILE\n"
    "       savefile make [--library NAME] TYPE JSON OUT\n"
    "TYPE is PlayData, SettingData or AchievementData; JSON is the JSON text, a file holding it, or - for\n"
    "standard input; NAME is the library the file names (default: the game's own).\n";

// Binary mode keeps the bytes as they are, with no newline translation.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the file");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The JSON argument: its text when it looks like JSON, standard input for "-", else a file holding it.
Json jsonArgument(const std::string& arg) {
    std::string text;
    std::string where = "the JSON argument";
    // Leading white space is skipped, so " {}" still counts as JSON text. An empty or blank
    // argument falls through to the file branch.
    auto first = arg.find_first_not_of(" \t\r\n");
    if (arg == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        where = "standard input";
    } else if (first != std::string::npos && (arg[first] == '{' || arg[first] == '[')) {
        text = arg;
    } else {
        std::ifstream in(arg);
        if (!in) throw std::runtime_error(arg + ": cannot open the JSON file");
        text.assign(std::istreambuf_iterator<char>(in), {});
        where = arg;
    }
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message does not say where the text came from, so the source is put in
        // front.
        throw std::runtime_error(where + ": " + e.what());
    }
}

std::string fullLibraryName(const std::string& name) {
    if (name.find(',') != std::string::npos) return name;
    return name + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

}  // namespace

// Reads the class name of the root object and picks the record type by it. The cast to ClassObject
// relies on the kind test before it; with a missing root or another kind, root is null, the name
// stays empty and the last throw says so.
Json show(std::span<const std::uint8_t> bytes) {
    engine::nrbf::Document document = engine::nrbf::read(bytes);
    const auto* root = document.root && document.root->kind == engine::nrbf::ObjectKind::Class
                           ? static_cast<const engine::nrbf::ClassObject*>(document.root)
                           : nullptr;
    std::string name = root ? root->layout->name : std::string();
    if (name == SaveRecord<PlayData>::className) return showRecord<PlayData>(document);
    if (name == SaveRecord<SettingData>::className) return showRecord<SettingData>(document);
    if (name == SaveRecord<AchievementData>::className) return showRecord<AchievementData>(document);
    throw std::runtime_error(root ? "the file holds a " + name +
                                        " record, not PlayData, SettingData or AchievementData"
                                  : "the file's root object is not a record");
}

// The type name must match exactly, case included.
std::vector<std::uint8_t> make(std::string_view type, const Json& json, std::string_view library) {
    if (type == SaveRecord<PlayData>::className) return makeRecord<PlayData>(json, library);
    if (type == SaveRecord<SettingData>::className) return makeRecord<SettingData>(json, library);
    if (type == SaveRecord<AchievementData>::className) return makeRecord<AchievementData>(json, library);
    throw std::runtime_error("unknown record type " + std::string(type) +
                             " (expected PlayData, SettingData or AchievementData)");
}

// Returns 0 on success, 1 when reading, converting or writing fails, and 2 for a command line it
// does not understand.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "show") {
        try {
            Json j = show(readBytes(args[1]));
            // The default error handler throws on a string that is not valid UTF-8. With replace
            // such bytes print as U+FFFD, so the record can still be shown, though that text no
            // longer converts back to the same bytes.
            out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            return 0;
        } catch (const std::exception& e) {
            std::string message = e.what();
            // Errors from readBytes already begin with the path, those from decoding do not; the
            // test keeps it from appearing twice.
            if (message.rfind(args[1] + ":", 0) != 0) message = args[1] + ": " + message;
            err << "savefile: " << message << "\n";
            return 1;
        }
    }
    if (!args.empty() && args[0] == "make") {
        std::vector<std::string> rest(args.begin() + 1, args.end());
        std::string library(SaveLibrary);
        // The option is recognised only directly after "make"; placed later, it makes the argument
        // count wrong and leads to the usage text.
        if (rest.size() >= 2 && rest[0] == "--library") {
            library = fullLibraryName(rest[1]);
            rest.erase(rest.begin(), rest.begin() + 2);
        }
        if (rest.size() == 3) {
            try {
                // The bytes are complete before OUT is opened, because opening truncates it:
                // faulty JSON leaves an existing file untouched.
                std::vector<std::uint8_t> bytes = make(rest[0], jsonArgument(rest[1]), library);
                std::ofstream file(rest[2], std::ios::binary | std::ios::trunc);
                file.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
                // Closing flushes the buffer, so a late write error shows in the stream state
                // tested next. A failed open is caught by the same test.
                file.close();
                if (!file) throw std::runtime_error(rest[2] + ": cannot write the file");
                return 0;
            } catch (const std::exception& e) {
                err << "savefile: " << e.what() << "\n";
                return 1;
            }
        }
    }
    err << Usage;
    return 2;
}

}  // namespace savefile
