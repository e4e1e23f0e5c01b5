// The save store: the live records and their three files.
#include "game/foundation/save/data_manager.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/files/files.h"
#include "engine/system/system.h"
#include "game/foundation/save/save_format.h"
#include "game/foundation/save/save_json.h"

namespace fs = std::filesystem;

PlayData DataManager::playData;
SettingData DataManager::settingData;
AchievementData DataManager::achievementData;

namespace {

// Far beyond any real save; a larger file is damage, and is not read into memory.
constexpr std::uintmax_t MaxSaveFileSize = 16u << 20;

const engine::TraceEvent kSaveWritten{"save", {"file", "changed"}};

// The folder as the log lines show it: without a trailing separator, so "folder/name" reads right.
std::string folderText(const fs::path& folder) {
    std::string s = folder.string();
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

std::string systemError() {
    return errno ? std::strerror(errno) : "unknown error";
}

// A file the game may not open: its content is unknown, so it is neither read nor replaced.
class AccessDenied : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> readFile(const fs::path& file) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec) throw std::runtime_error("cannot read the file: " + ec.message());
    if (size > MaxSaveFileSize)
        throw std::runtime_error("the file is " + std::to_string(size) + " bytes, larger than any save file");
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in && (errno == EACCES || errno == EPERM)) throw AccessDenied(systemError());
    if (!in) throw std::runtime_error("cannot open the file: " + systemError());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        throw std::runtime_error("cannot read the whole file");
    return bytes;
}

void writeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    const std::string name = file.filename().string();
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + name + ": " + systemError());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + name + ": " + systemError());
    out.close();
    if (out.fail()) throw std::runtime_error("cannot close " + name + ": " + systemError());
}

// Where a save file's bytes go: a file that is a symbolic link is written through to its target (followed
// link by link, a dangling one too), so the link stays in place.
fs::path writeTarget(const fs::path& file) {
    fs::path target = file;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// The folder whose failed saves have been reported: each failure is said once, not at every save, and
// said again only after a save there has succeeded.
std::string unwritableFolder;

void reportUnwritable(const std::string& reason) {
    const std::string folder = folderText(engine::files::persistentDataPath());
    if (folder == unwritableFolder) return;
    unwritableFolder = folder;
    engine::log::error("saves cannot be written to {0}: {1}; progress will not be kept", folder, reason);
}

// Files that could not be opened for lack of permission in this run: the game runs on its records in
// memory, and these files are kept as they are rather than overwritten with them.
std::set<std::string> heldFiles;

// The desktop game always runs with keyboard controls and desktop layouts, whatever a record says.
void applyPlatform(PlayData& play) {
    if (engine::system::platform() != engine::system::Platform::Other) play.IsPc = true;
}

// True when the file already holds exactly these bytes. Most saves change one record, and leaving the
// other files alone spares a write and a rename each, which cost far more than reading them.
bool holds(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (fs::file_size(file, ec) != bytes.size() || ec) return false;
    try {
        return readFile(file) == bytes;
    } catch (const std::exception&) {
        return false;
    }
}

// A free name beside the file for keeping its unreadable content: "<name>.unreadable", or numbered when
// an earlier one is still there.
fs::path unreadableName(const fs::path& file) {
    fs::path kept = file;
    kept += ".unreadable";
    std::error_code ec;
    for (int n = 1; fs::exists(kept, ec) && n < 1000; ++n) {
        kept = file;
        kept += ".unreadable." + std::to_string(n);
    }
    return kept;
}

// The fields a save of the record changes in the file, as JSON: against the file's record, or against a new
// record when there is no readable file yet.
template <class T>
std::string changedFields(const fs::path& file, const T& record) {
    T before{};
    try {
        before = ReadSaveRecord<T>(readFile(file));
    } catch (const std::exception&) {
        // No file yet, or one that cannot be read: every field that is not a new record's is a change.
    }
    return ChangedSaveFields(before, record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
T& live();
template <>
PlayData& live<PlayData>() {
    return DataManager::playData;
}
template <>
SettingData& live<SettingData>() {
    return DataManager::settingData;
}
template <>
AchievementData& live<AchievementData>() {
    return DataManager::achievementData;
}

}  // namespace

void DataManager::SaveData() {
    applyPlatform(playData);
    if (!SaveData(PlayDataFile, playData)) return;
    if (!SaveData(SettingDataFile, settingData)) return;
    SaveData(AchievementDataFile, achievementData);
}

void DataManager::LoadData() {
    if (auto r = LoadData<PlayData>(PlayDataFile)) playData = std::move(*r);
    if (auto r = LoadData<SettingData>(SettingDataFile)) settingData = std::move(*r);
    if (auto r = LoadData<AchievementData>(AchievementDataFile)) achievementData = std::move(*r);
    applyPlatform(playData);
}

void DataManager::ClearData_PlayData() {
    playData = PlayData();
    SaveData();
}

void DataManager::ClearData_SettingData() {
    settingData = SettingData();
    SaveData();
}

void DataManager::ClearData_AchievementData() {
    achievementData = AchievementData();
    SaveData();
}

template <class T>
bool DataManager::SaveData(const std::string& path, const T& data) {
    const fs::path link = engine::files::persistentDataPath() / path;
    if (heldFiles.count(link.string())) return true;
    const fs::path file = writeTarget(link);
    fs::path temp = file;
    temp += ".tmp";
    try {
        T written = data;
        if constexpr (std::is_same_v<T, PlayData>) applyPlatform(written);
        const std::vector<std::uint8_t> bytes = WriteSaveRecord(written);
        if (holds(file, bytes)) return true;
        const std::string changed = engine::trace::active() ? changedFields(file, written) : std::string();
        writeFile(temp, bytes);
        std::error_code ec;
        fs::rename(temp, file, ec);
        if (ec) throw std::runtime_error("cannot replace " + file.filename().string() + ": " + ec.message());
        unwritableFolder.clear();
        kSaveWritten.emit(path, engine::TraceJson{changed});
        return true;
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(temp, ec);
        reportUnwritable(e.what());
        return false;
    }
}

template <class T>
std::optional<T> DataManager::LoadData(const std::string& path) {
    const fs::path folder = engine::files::persistentDataPath();
    const fs::path file = folder / path;
    const std::string shown = folderText(folder) + "/" + path;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (SaveData(path, live<T>())) engine::log::info("Create New Data !! (File Path : {0})", shown);
        return std::nullopt;
    }

    std::string failure;
    try {
        T record = ReadSaveRecord<T>(readFile(file));
        if constexpr (std::is_same_v<T, PlayData>) applyPlatform(record);
        heldFiles.erase(file.string());
        return record;
    } catch (const AccessDenied& e) {
        if (heldFiles.insert(file.string()).second)
            engine::log::warning(
                "Cannot open {0}: {1}; the game goes on without it and leaves the file as it is", shown,
                e.what());
        return std::nullopt;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    engine::log::warning("Catch Exception : {0}", shown + ": " + failure);
    engine::log::info("Rebuild Data : {0}/{1}", folderText(folder), path);

    // Keep what was there before writing over it; if it cannot be moved aside, leave it alone.
    const fs::path target = writeTarget(file);
    const fs::path kept = unreadableName(target);
    fs::rename(target, kept, ec);
    if (ec) {
        engine::log::error("Cannot keep {0} as {1} ({2}); the file is left as it is", shown, kept.string(),
                           ec.message());
        return std::nullopt;
    }
    engine::log::info("Kept the unreadable file as {0}", kept.string());
    SaveData(path, live<T>());
    return std::nullopt;
}

template bool DataManager::SaveData<PlayData>(const std::string&, const PlayData&);
template bool DataManager::SaveData<SettingData>(const std::string&, const SettingData&);
template bool DataManager::SaveData<AchievementData>(const std::string&, const AchievementData&);
template std::optional<PlayData> DataManager::LoadData<PlayData>(const std::string&);
template std::optional<SettingData> DataManager::LoadData<SettingData>(const std::string&);
template std::optional<AchievementData> DataManager::LoadData<AchievementData>(const std::string&);
