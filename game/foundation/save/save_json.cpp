// Save records as JSON.
#include "game/foundation/save/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/foundation/save/save_format.h"

namespace {

using Json = nlohmann::ordered_json;

// Going through text keeps the short digits: 0.1f gives "0.1" and then the double 0.1, while
// widening it directly would print as 0.10000000149011612. NaN and the infinities leave first, as
// JSON has no number for them.
Json floatJson(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

template <class T>
Json toJson(const DotNetList<T>& list);

Json toJson(bool v) {
    return v;
}
Json toJson(int v) {
    return v;
}
Json toJson(float v) {
    return floatJson(v);
}
Json toJson(const std::optional<std::string>& v) {
    return v ? Json(*v) : Json(nullptr);
}
// Reading each element into a plain bool turns the vector's packed-bit proxy into a value that
// JSON stores as true or false.
Json toJson(const std::vector<bool>& v) {
    Json a = Json::array();
    for (bool b : v) a.push_back(b);
    return a;
}
Json toJson(const NoteItem& v) {
    return SaveRecordJson(v);
}
template <class T>
Json toJson(const DotNetList<T>& list) {
    // Null is told apart from empty here: an empty list still becomes an object with no items, a
    // capacity and a version.
    if (list.IsNull()) return nullptr;
    Json items = Json::array();
    for (const T& item : list) items.push_back(toJson(item));
    return Json{{"items", items}, {"capacity", list.Capacity()}, {"version", list.Version()}};
}

}  // namespace

// The field walk fixes the order, and the overloads of toJson choose the form by member type. A
// member of a new type needs its own overload above.
template <class R>
Json SaveRecordJson(const R& record) {
    Json o = Json::object();
    SaveRecord<R>::Fields(
        record, [&](std::string_view name, const auto& field) { o[std::string(name)] = toJson(field); });
    return o;
}

// Compares the JSON forms, so NaN equals NaN here, and a list counts as changed when only its
// capacity or version differs. A changed list is reported whole.
template <class R>
Json ChangedSaveFields(const R& before, const R& after) {
    const Json old = SaveRecordJson(before), now = SaveRecordJson(after);
    Json changed = Json::object();
    for (auto& [name, value] : now.items())
        if (old.at(name) != value) changed[name] = value;
    return changed;
}

// The template bodies live in this file, so other files can link only against the types named
// here; a new record needs its own lines.
template Json SaveRecordJson<NoteItem>(const NoteItem&);
template Json SaveRecordJson<PlayData>(const PlayData&);
template Json SaveRecordJson<SettingData>(const SettingData&);
template Json SaveRecordJson<AchievementData>(const AchievementData&);
template Json ChangedSaveFields<PlayData>(const PlayData&, const PlayData&);
template Json ChangedSaveFields<SettingData>(const SettingData&, const SettingData&);
template Json ChangedSaveFields<AchievementData>(const AchievementData&, const AchievementData&);
