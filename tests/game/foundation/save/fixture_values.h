// The save-file fixtures: files written by the runtime's own formatter, each with a text file beside it
// listing the values it holds ("name=value" a line after the type's name). Reads those texts and builds
// the records they describe.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/save/save_format.h"

namespace fixtures {

// The library the fixtures' writer named.
inline constexpr const char* Library = "nrbf-peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The name leads to both the .bin and the .txt file. The type has to equal the first line of the
// text, which record() checks against the record's class name.
struct Fixture {
    const char* name;  // file name without extension
    const char* type;  // record class
};

inline const std::vector<Fixture>& all() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Fixture> list = {
        {"playdata_default", "PlayData"},       {"playdata_progress", "PlayData"},
        {"setting_default", "SettingData"},     {"setting_changed", "SettingData"},
        {"achieve_default", "AchievementData"}, {"achieve_changed", "AchievementData"},
    };
    return list;
}

// The extension is given with its dot: "setting_default" and ".bin" lead to
// save-files/setting_default.bin.
inline std::string path(const std::string& name, const char* extension) {
    return std::string(TESSALOOM_FIXTURES_DIR) + "/save-files/" + name + extension;
}

inline std::vector<std::uint8_t> bytes(const std::string& name) {
    // Binary mode keeps the library from translating line ends, which would change the bytes on
    // Windows.
    std::ifstream in(path(name, ".bin"), std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + path(name, ".bin"));
    // The stream buffer iterator takes every byte as it is, without skipping white space; the
    // empty braces stand for the end of the stream.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Values {
    std::string type;
    std::vector<std::pair<std::string, std::string>> fields;  // in file order

    // Throws on an unknown name instead of returning an empty text, so a record field the fixture
    // does not list stops the test. With a repeated name the first entry wins.
    const std::string& at(const std::string& field) const {
        for (const auto& [name, value] : fields)
            if (name == field) return value;
        throw std::runtime_error("the fixture lists no " + field);
    }
};

inline Values values(const std::string& name) {
    std::ifstream in(path(name, ".txt"));
    if (!in) throw std::runtime_error("missing fixture " + path(name, ".txt"));
    Values v;
    std::getline(in, v.type);
    for (std::string line; std::getline(in, line);) {
        // With Windows line ends getline leaves a '\r', which would otherwise become part of the
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Splits at the first '=', so a value may contain one itself: "a=b=c" gives the name "a"
        // and the value "b=c".
        auto eq = line.find('=');
        if (eq == std::string::npos) throw std::runtime_error("bad fixture line: " + line);
        v.fields.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return v;
}

// "[a,b,c]" (optionally followed by " cap=N") split into its elements and the capacity (-1 when absent).
inline std::pair<std::vector<std::string>, int> splitList(const std::string& text) {
    // "[3,5] cap=4" gives the items "3" and "5" and the capacity 4.
    auto close = text.find(']');
    if (text.empty() || text[0] != '[' || close == std::string::npos)
        throw std::runtime_error("bad list: " + text);
    std::vector<std::string> items;
    std::string inner = text.substr(1, close - 1);
    std::stringstream in(inner);
    // An empty inner text yields no item at all, so "[]" is an empty list and not a list of one
    // empty text.
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    int capacity = -1;
    // The search starts at the closing bracket, so a "cap=" inside an item is not taken for the
    // capacity.
    if (auto cap = text.find("cap=", close); cap != std::string::npos)
        capacity = std::stoi(text.substr(cap + 4));
    return {items, capacity};
}

// Accepts only the spellings the runtime prints; anything else throws instead of passing as false.
inline bool parseBool(const std::string& t) {
    if (t == "True") return true;
    if (t == "False") return false;
    throw std::runtime_error("bad truth value: " + t);
}

// One parse overload for each field type. record() picks among them by the type of the field it is
// handed, so a record field of a new type needs its own overload here.
inline void parse(const std::string& t, bool& out) {
    out = parseBool(t);
}
inline void parse(const std::string& t, int& out) {
    out = std::stoi(t);
}
inline void parse(const std::string& t, float& out) {
    out = std::strtof(t.c_str(), nullptr);
}
inline void parse(const std::string& t, std::vector<bool>& out) {
    out.clear();
    for (const auto& item : splitList(t).first) out.push_back(parseBool(item));
}
// The fixtures' lists were built by adding their elements one by one to a new list.
inline void parse(const std::string& t, DotNetList<int>& out) {
    auto [items, capacity] = splitList(t);
    out = {};
    for (const auto& item : items) out.Add(std::stoi(item));
    // Three adds must give capacity 4, or the text describes a list built in another way. A text
    // without "cap=" yields -1 and is refused as well.
    if (out.Capacity() != capacity)
        throw std::runtime_error("list capacity differs from the fixture's: " + t);
}
inline void parse(const std::string& t, DotNetList<NoteItem>& out) {
    auto [items, capacity] = splitList(t);
    out = {};
    for (const auto& item : items) {
        // The last colon separates name and flag, so the name may contain colons: "a:b:True" is
        // "a:b" and true.
        auto colon = item.rfind(':');
        out.Add(NoteItem{item.substr(0, colon), parseBool(item.substr(colon + 1))});
    }
    if (out.Capacity() != capacity)
        throw std::runtime_error("list capacity differs from the fixture's: " + t);
}

// The record the fixture's text describes.
template <class T>
T record(const std::string& name) {
    Values v = values(name);
    if (v.type != SaveRecord<T>::className) throw std::runtime_error(name + " holds a " + v.type);
    T r;
    std::size_t seen = 0;
    // Fields hands over each field's name and a reference to it, so the record is filled in place.
    SaveRecord<T>::Fields(r, [&](std::string_view field, auto& out) {
        parse(v.at(std::string(field)), out);
        ++seen;
    });
    // at() catches a field the text lacks; this count catches the reverse, a line in the text that
    // no field has asked for.
    if (seen != v.fields.size()) throw std::runtime_error(name + " lists fields the record does not have");
    return r;
}

}  // namespace fixtures
