// The save store: the live records and their three files.
#include "game/foundation/save/data_manager.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/system/paths.h"
#include "game/foundation/save/save_format.h"

namespace fs = std::filesystem;

PlayData DataManager::playData;
SettingData DataManager::settingData;
AchievementData DataManager::achievementData;

namespace {

// Far beyond any real save; a larger file is damage, and is not read into memory.
constexpr std::uintmax_t MaxSaveFileSize = 16u << 20;

// The folder as the log lines show it: without a trailing separator, so "folder/name" reads right.
std::string folderText(const fs::path& folder) {
    std::string s = folder.string();
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

std::string systemError() {
    return errno ? std::strerror(errno) : "unknown error";
}

std::vector<std::uint8_t> readFile(const fs::path& file) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec) throw std::runtime_error("cannot read the file: " + ec.message());
    if (size > MaxSaveFileSize)
        throw std::runtime_error("the file is " + std::to_string(size) + " bytes, larger than any save file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file: " + systemError());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        throw std::runtime_error("cannot read the whole file");
    return bytes;
}

void writeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + file.string() + ": " + systemError());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + file.string() + ": " + systemError());
    out.close();
    if (out.fail()) throw std::runtime_error("cannot close " + file.string() + ": " + systemError());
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
    if (!SaveData(PlayDataFile, playData)) return;
    if (!SaveData(SettingDataFile, settingData)) return;
    SaveData(AchievementDataFile, achievementData);
}

void DataManager::LoadData() {
    if (auto r = LoadData<PlayData>(PlayDataFile)) playData = std::move(*r);
    if (auto r = LoadData<SettingData>(SettingDataFile)) settingData = std::move(*r);
    if (auto r = LoadData<AchievementData>(AchievementDataFile)) achievementData = std::move(*r);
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
    const fs::path file = engine::system::persistentDataPath() / path;
    fs::path temp = file;
    temp += ".tmp";
    try {
        const std::vector<std::uint8_t> bytes = WriteSaveRecord(data);
        if (holds(file, bytes)) return true;
        writeFile(temp, bytes);
        std::error_code ec;
        fs::rename(temp, file, ec);
        if (ec) throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
        return true;
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(temp, ec);
        engine::log::error(e.what());
        return false;
    }
}

template <class T>
std::optional<T> DataManager::LoadData(const std::string& path) {
    const fs::path folder = engine::system::persistentDataPath();
    const fs::path file = folder / path;
    const std::string shown = folderText(folder) + "/" + path;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        SaveData(path, live<T>());
        engine::log::info("Create New Data !! (File Path : {0})", shown);
        return std::nullopt;
    }

    std::string failure;
    try {
        return ReadSaveRecord<T>(readFile(file));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    engine::log::warning("Catch Exception : {0}", shown + ": " + failure);
    engine::log::info("Rebuild Data : {0}/{1}", folderText(folder), path);

    // Keep what was there before writing over it; if it cannot be moved aside, leave it alone.
    const fs::path kept = unreadableName(file);
    fs::rename(file, kept, ec);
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
