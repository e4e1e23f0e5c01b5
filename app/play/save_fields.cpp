// Save-record fields for play scripts.
#include "app/play/save_fields.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/files/files.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/save_format.h"
#include "game/foundation/save/save_json.h"

namespace play {

namespace {

// Looks up save fields by name across three record types, both to check a script and to read a
// value from disk. The names come from visiting a default-made record, so checking a name needs no
// save file.
template <class R>
bool hasField(std::string_view field) {
    R record;
    bool found = false;
    SaveRecord<R>::Fields(record, [&](std::string_view name, auto&) { found = found || name == field; });
    return found;
}

template <class R>
std::optional<nlohmann::ordered_json> fieldOf(const char* file, std::string_view field, std::string& why) {
    // The file is read afresh on each call, so the value is the one last saved.
    const std::filesystem::path path = engine::files::persistentDataPath() / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = path.string() + " cannot be read";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    try {
        // `at` throws for an absent key; that and decoding failures end up in `why`.
        return SaveRecordJson(ReadSaveRecord<R>(bytes)).at(std::string(field));
    } catch (const std::exception& e) {
        why = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace

bool isSaveField(std::string_view field) {
    return hasField<PlayData>(field) || hasField<SettingData>(field) || hasField<AchievementData>(field);
}

std::optional<nlohmann::ordered_json> savedField(std::string_view field, std::string& why) {
    if (hasField<PlayData>(field)) return fieldOf<PlayData>(DataManager::PlayDataFile, field, why);
    if (hasField<SettingData>(field)) return fieldOf<SettingData>(DataManager::SettingDataFile, field, why);
    // A name in none of the records also lands here, so callers check `isSaveField` first.
    return fieldOf<AchievementData>(DataManager::AchievementDataFile, field, why);
}

}  // namespace play
