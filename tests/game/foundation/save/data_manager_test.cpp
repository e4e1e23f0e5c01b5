// The save store on disk: first start, save and load, missing and unreadable files, failed writes.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fixture_values.h"
#include "game/foundation/save/save_format.h"
#include "support/folders.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << p;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void putFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs fn on a thread that file permissions bind as they bind a player: a thread of root drops its power
// to read and write past them (capabilities are per thread), so a mode-000 file or a read-only folder
// refuses the game there.
void asPlayer(const std::function<void()>& fn) {
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
        ASSERT_EQ(::syscall(SYS_capget, &header, caps), 0);
        caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        ASSERT_EQ(::syscall(SYS_capset, &header, caps), 0);
        fn();
    }).join();
}

// The progress record as the desktop game keeps it: with desktop controls, whatever set the record.
PlayData onDesktop(PlayData p) {
    p.IsPc = true;
    return p;
}

// Records that differ from the defaults and from each other, to tell which one reached a file.
PlayData savedPlay() {
    return fixtures::record<PlayData>("playdata_progress");
}
SettingData savedSettings() {
    return fixtures::record<SettingData>("setting_changed");
}
AchievementData savedAchievements() {
    return fixtures::record<AchievementData>("achieve_changed");
}
PlayData livePlay() {
    PlayData p;
    p.IsPc = true;
    p.Chapter = 3;
    p.NoteItemList.Add(NoteItem{"Live", true});
    return p;
}
SettingData liveSettings() {
    SettingData s;
    s.language = 4;
    return s;
}
AchievementData liveAchievements() {
    AchievementData a;
    a.teacher_foundPlayerNum = 77;
    return a;
}

class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = support::scratchFolder();
        saves_.emplace(dir_);
        resetRecords();
    }
    void TearDown() override {
        saves_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        resetRecords();
    }
    static void resetRecords() {
        DataManager::playData = PlayData();
        DataManager::settingData = SettingData();
        DataManager::achievementData = AchievementData();
    }
    fs::path file(const std::string& name) const { return dir_ / name; }
    std::string shown(const std::string& name) const { return dir_.string() + "/" + name; }

    // Saves the distinct "saved" records, then puts the distinct "live" ones in memory.
    void saveThenChange() {
        DataManager::playData = savedPlay();
        DataManager::settingData = savedSettings();
        DataManager::achievementData = savedAchievements();
        DataManager::SaveData();
        DataManager::playData = livePlay();
        DataManager::settingData = liveSettings();
        DataManager::achievementData = liveAchievements();
    }

    fs::path dir_;
    std::optional<support::ScopedSavePath> saves_;
};

TEST_F(DataManagerTest, FirstStartWritesEveryFileFromTheNewRecords) {
    LogCapture log;
    DataManager::LoadData();
    for (const char* name :
         {DataManager::PlayDataFile, DataManager::SettingDataFile, DataManager::AchievementDataFile})
        EXPECT_TRUE(log.contains(LogLevel::Info, "Create New Data !! (File Path : " + shown(name) + ")"))
            << name;
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")), WriteSaveRecord(onDesktop(PlayData())));
    EXPECT_EQ(fileBytes(file("Tessaloom.setting")), WriteSaveRecord(SettingData()));
    EXPECT_EQ(fileBytes(file("Tessaloom.achieve")), WriteSaveRecord(AchievementData()));
    EXPECT_EQ(DataManager::playData, onDesktop(PlayData()));
    EXPECT_EQ(DataManager::settingData, SettingData());
    EXPECT_EQ(DataManager::achievementData, AchievementData());
    EXPECT_EQ(DataManager::achievementData.secretChamberFounds.size(), 2u);

    // The next start finds them all.
    LogCapture again;
    DataManager::LoadData();
    EXPECT_TRUE(again.entries().empty());
}

TEST_F(DataManagerTest, LoadReplacesTheRecordsWithTheSavedOnesAndDropsUnsavedChanges) {
    saveThenChange();
    LogCapture log;
    DataManager::LoadData();
    EXPECT_EQ(DataManager::playData, savedPlay());
    EXPECT_EQ(DataManager::settingData, savedSettings());
    EXPECT_EQ(DataManager::achievementData, savedAchievements());
    EXPECT_TRUE(log.entries().empty());
    // Nothing but the three files is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 3);
}

TEST_F(DataManagerTest, TheRuntimesOwnFilesLoad) {
    fs::copy_file(fixtures::path("playdata_progress", ".bin"), file("Tessaloom.dat"));
    fs::copy_file(fixtures::path("setting_changed", ".bin"), file("Tessaloom.setting"));
    fs::copy_file(fixtures::path("achieve_changed", ".bin"), file("Tessaloom.achieve"));
    LogCapture log;
    DataManager::LoadData();
    EXPECT_EQ(DataManager::playData, savedPlay());
    EXPECT_EQ(DataManager::settingData, savedSettings());
    EXPECT_EQ(DataManager::achievementData, savedAchievements());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DataManagerTest, MissingFileIsWrittenFromItsOwnRecordOnly) {
    saveThenChange();
    fs::remove(file("Tessaloom.setting"));
    LogCapture log;
    DataManager::LoadData();
    EXPECT_TRUE(
        log.contains(LogLevel::Info, "Create New Data !! (File Path : " + shown("Tessaloom.setting") + ")"));
    EXPECT_EQ(DataManager::settingData, liveSettings());
    EXPECT_EQ(fileBytes(file("Tessaloom.setting")), WriteSaveRecord(liveSettings()));
    // The progress file was read, not overwritten with the unsaved live progress.
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")), WriteSaveRecord(savedPlay()));
    EXPECT_EQ(DataManager::playData, savedPlay());
}

struct Unreadable {
    const char* name;
    const char* file;
    std::function<std::vector<std::uint8_t>()> content;
    const char* place;  // what the warning must say about where reading failed
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.name;
}

std::vector<std::uint8_t> truncated(const char* fixture, std::size_t keep) {
    auto b = fixtures::bytes(fixture);
    b.resize(keep);
    return b;
}

class UnreadableFileTest : public DataManagerTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFileTest, IsLoggedKeptAsideAndRebuiltFromItsOwnRecord) {
    const Unreadable& c = GetParam();
    saveThenChange();
    const auto savedFiles = std::vector<std::vector<std::uint8_t>>{fileBytes(file("Tessaloom.dat")),
                                                                   fileBytes(file("Tessaloom.setting")),
                                                                   fileBytes(file("Tessaloom.achieve"))};
    const std::vector<std::uint8_t> damaged = c.content();
    putFile(file(c.file), damaged);

    LogCapture log;
    DataManager::LoadData();

    EXPECT_TRUE(log.contains(LogLevel::Warning, "Catch Exception : " + shown(c.file) + ": ")) << c.name;
    EXPECT_TRUE(log.contains(LogLevel::Warning, c.place))
        << (log.entries().empty() ? "" : log.entries()[0].text);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Rebuild Data : " + dir_.string() + "/" + c.file));
    EXPECT_FALSE(log.contains("Create New Data"));
    fs::path kept = file(c.file);
    kept += ".unreadable";
    EXPECT_EQ(fileBytes(kept), damaged);

    const std::string f = c.file;
    // The damaged file now holds its live record, which stayed in memory; the others were read and kept.
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")),
              f == "Tessaloom.dat" ? WriteSaveRecord(livePlay()) : savedFiles[0]);
    EXPECT_EQ(fileBytes(file("Tessaloom.setting")),
              f == "Tessaloom.setting" ? WriteSaveRecord(liveSettings()) : savedFiles[1]);
    EXPECT_EQ(fileBytes(file("Tessaloom.achieve")),
              f == "Tessaloom.achieve" ? WriteSaveRecord(liveAchievements()) : savedFiles[2]);
    EXPECT_EQ(DataManager::playData, f == "Tessaloom.dat" ? livePlay() : savedPlay());
    EXPECT_EQ(DataManager::settingData, f == "Tessaloom.setting" ? liveSettings() : savedSettings());
    EXPECT_EQ(DataManager::achievementData,
              f == "Tessaloom.achieve" ? liveAchievements() : savedAchievements());
}

INSTANTIATE_TEST_SUITE_P(
    SaveFiles, UnreadableFileTest,
    ::testing::Values(
        Unreadable{"truncated settings", "Tessaloom.setting",
                   [] { return truncated("setting_changed", 150); }, "offset 150: the data ends inside"},
        Unreadable{"empty progress", "Tessaloom.dat", [] { return std::vector<std::uint8_t>{}; },
                   "offset 0: the data is empty"},
        Unreadable{"progress record in the achievements file", "Tessaloom.achieve",
                   [] { return fixtures::bytes("playdata_progress"); },
                   "the file holds a PlayData record (offset 87); expected AchievementData"},
        Unreadable{"text in the progress file", "Tessaloom.dat",
                   [] {
                       std::string s = "not a save file at all\n";
                       return std::vector<std::uint8_t>(s.begin(), s.end());
                   },
                   "offset 0: the data does not start with a serialisation header"},
        Unreadable{"garbage after a valid header", "Tessaloom.setting",
                   [] {
                       auto b = truncated("setting_changed", 17);
                       b.insert(b.end(), {0x05, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0f});
                       return b;
                   },
                   "offset 22: the length of a class name is malformed"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(DataManagerTest, RepeatedDamageKeepsEveryUnreadableCopy) {
    saveThenChange();
    putFile(file("Tessaloom.dat"), {0x00, 0x01});
    DataManager::LoadData();
    putFile(file("Tessaloom.dat"), {0x00, 0x02});
    DataManager::LoadData();
    EXPECT_EQ(fileBytes(file("Tessaloom.dat.unreadable")), std::vector<std::uint8_t>({0x00, 0x01}));
    EXPECT_EQ(fileBytes(file("Tessaloom.dat.unreadable.1")), std::vector<std::uint8_t>({0x00, 0x02}));
}

// The temporary file cannot be made (a folder stands in its place): the old file must survive whole, and
// the files after it in the order are not written.
TEST_F(DataManagerTest, FailedWriteLeavesTheOldFileAndEndsTheSave) {
    saveThenChange();
    const auto oldSettings = fileBytes(file("Tessaloom.setting"));
    const auto oldAchievements = fileBytes(file("Tessaloom.achieve"));
    fs::create_directory(file("Tessaloom.setting.tmp"));
    LogCapture log;
    DataManager::SaveData();
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")), WriteSaveRecord(livePlay()));
    EXPECT_EQ(fileBytes(file("Tessaloom.setting")), oldSettings);
    EXPECT_EQ(fileBytes(file("Tessaloom.achieve")), oldAchievements);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Tessaloom.setting.tmp"));
    EXPECT_FALSE(fs::exists(file("Tessaloom.dat.tmp")));
}

TEST_F(DataManagerTest, SaveRewritesOnlyTheFilesWhoseRecordChanged) {
    saveThenChange();
    DataManager::LoadData();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"Tessaloom.dat", "Tessaloom.setting", "Tessaloom.achieve"})
        fs::last_write_time(file(name), old);
    DataManager::playData.SavePoint = 5;
    DataManager::SaveData();
    EXPECT_NE(fs::last_write_time(file("Tessaloom.dat")), old);
    EXPECT_EQ(fs::last_write_time(file("Tessaloom.setting")), old);
    EXPECT_EQ(fs::last_write_time(file("Tessaloom.achieve")), old);
    PlayData expected = savedPlay();
    expected.SavePoint = 5;
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")), WriteSaveRecord(expected));

    // A file changed behind the game's back is written again even though the record is the same.
    putFile(file("Tessaloom.setting"), WriteSaveRecord(SettingData()));
    DataManager::SaveData();
    EXPECT_EQ(fileBytes(file("Tessaloom.setting")), WriteSaveRecord(savedSettings()));
}

TEST_F(DataManagerTest, ClearingOneRecordSavesAllThree) {
    saveThenChange();
    DataManager::ClearData_AchievementData();
    EXPECT_EQ(DataManager::achievementData, AchievementData());
    EXPECT_EQ(fileBytes(file("Tessaloom.achieve")), WriteSaveRecord(AchievementData()));
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")), WriteSaveRecord(livePlay()));
    EXPECT_EQ(fileBytes(file("Tessaloom.setting")), WriteSaveRecord(liveSettings()));

    DataManager::ClearData_PlayData();
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")), WriteSaveRecord(onDesktop(PlayData())));
    DataManager::ClearData_SettingData();
    EXPECT_EQ(fileBytes(file("Tessaloom.setting")), WriteSaveRecord(SettingData()));
}

// Whatever writes the progress record, the desktop game's files and records keep desktop controls: a new
// game, a reset, a caller's own record, a file another tool wrote without the flag.
TEST_F(DataManagerTest, TheDesktopFlagHoldsInEveryProgressRecordWritten) {
    struct Case {
        const char* writer;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"a new game", [] { DataManager::ClearData_PlayData(); }},
        {"a save after the flag was cleared",
         [] {
             DataManager::playData.IsPc = false;
             DataManager::SaveData();
         }},
        {"one file written from a new record",
         [] { DataManager::SaveData(DataManager::PlayDataFile, PlayData()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        resetRecords();
        c.write();
        EXPECT_TRUE(ReadSaveRecord<PlayData>(fileBytes(file("Tessaloom.dat"))).IsPc);
        DataManager::LoadData();
        EXPECT_TRUE(DataManager::playData.IsPc);
    }

    // A file without the flag, as another tool or an older build wrote it, loads with it.
    PlayData phone = savedPlay();
    phone.IsPc = false;
    putFile(file("Tessaloom.dat"), WriteSaveRecord(phone));
    DataManager::LoadData();
    EXPECT_EQ(DataManager::playData, onDesktop(phone));
    ASSERT_TRUE(DataManager::LoadData<PlayData>(DataManager::PlayDataFile).has_value());
    EXPECT_TRUE(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->IsPc);
}

// A folder the game may not write in: said once, plainly, and never reported as a file created.
TEST_F(DataManagerTest, AnUnwritableFolderIsReportedOnceAndNothingClaimsAFileWasMade) {
    ::chmod(dir_.c_str(), 0555);
    LogCapture log;
    asPlayer([] {
        DataManager::LoadData();
        DataManager::playData.SavePoint = 4;
        DataManager::SaveData();
        DataManager::LoadData();
    });
    ::chmod(dir_.c_str(), 0755);
    EXPECT_FALSE(log.contains("Create New Data"));
    ASSERT_EQ(log.count(LogLevel::Error), 1) << (log.entries().empty() ? "" : log.entries()[0].text);
    EXPECT_TRUE(log.contains(LogLevel::Error, "saves cannot be written to " + dir_.string() +
                                                  ": cannot create Tessaloom.dat.tmp: Permission denied; "
                                                  "progress will not be kept"));
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(DataManager::playData.SavePoint, 4) << "the game goes on with what it holds";

    // Once saves work again, the next failure is reported again.
    DataManager::SaveData();
    EXPECT_TRUE(fs::exists(file("Tessaloom.dat")));
    fs::create_directory(file("Tessaloom.dat.tmp"));
    DataManager::playData.SavePoint = 5;
    DataManager::SaveData();
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

// A save file that is a symbolic link (to a synced folder, say) is written through: the link stays a link
// and its target takes the bytes, also when the target was damaged and is rebuilt.
TEST_F(DataManagerTest, ASaveFileThatIsALinkIsWrittenThroughToItsTarget) {
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directory(elsewhere);
    fs::create_symlink("synced/progress.dat", file("Tessaloom.dat"));
    fs::create_symlink(elsewhere / "settings.setting", file("Tessaloom.setting"));
    DataManager::playData = savedPlay();
    DataManager::settingData = savedSettings();
    DataManager::SaveData();
    EXPECT_TRUE(fs::is_symlink(file("Tessaloom.dat")));
    EXPECT_TRUE(fs::is_symlink(file("Tessaloom.setting")));
    EXPECT_EQ(fileBytes(elsewhere / "progress.dat"), WriteSaveRecord(savedPlay()));
    EXPECT_EQ(fileBytes(elsewhere / "settings.setting"), WriteSaveRecord(savedSettings()));

    putFile(elsewhere / "progress.dat", {0x00, 0x01});
    DataManager::playData = livePlay();
    DataManager::LoadData();
    EXPECT_TRUE(fs::is_symlink(file("Tessaloom.dat")));
    EXPECT_EQ(fileBytes(elsewhere / "progress.dat.unreadable"), std::vector<std::uint8_t>({0x00, 0x01}));
    EXPECT_EQ(fileBytes(elsewhere / "progress.dat"), WriteSaveRecord(livePlay()));
    EXPECT_FALSE(fs::exists(elsewhere / "progress.dat.tmp"));
    EXPECT_FALSE(fs::exists(file("Tessaloom.dat.tmp")));
}

// A file the game may not open holds the player's progress all the same: it is left in place, never
// replaced by defaults; the game runs on what it has in memory and warns once.
TEST_F(DataManagerTest, AFileTheGameMayNotOpenIsLeftInPlace) {
    saveThenChange();
    const auto progress = fileBytes(file("Tessaloom.dat"));
    ::chmod(file("Tessaloom.dat").c_str(), 0);
    LogCapture log;
    asPlayer([] {
        DataManager::LoadData();
        DataManager::SaveData();
        DataManager::LoadData();
    });
    ::chmod(file("Tessaloom.dat").c_str(), 0644);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "Cannot open " + shown("Tessaloom.dat") + ": Permission denied"));
    EXPECT_FALSE(log.contains("Rebuild Data"));
    EXPECT_EQ(fileBytes(file("Tessaloom.dat")), progress);
    EXPECT_FALSE(fs::exists(file("Tessaloom.dat.unreadable")));
    EXPECT_EQ(DataManager::playData, livePlay());
    // The other files were read as usual.
    EXPECT_EQ(DataManager::settingData, savedSettings());
    EXPECT_EQ(DataManager::achievementData, savedAchievements());

    // Readable again (the player fixed the permission): it loads.
    DataManager::LoadData();
    EXPECT_EQ(DataManager::playData, savedPlay());
}

// A settings file from before the volume existed: the volume arrives as 0 for the boot upgrade to mend.
TEST_F(DataManagerTest, OlderFileWithoutAMemberLoadsWithItsZeroValue) {
    engine::nrbf::Document doc = SaveRecordToDocument(savedSettings());
    auto& root = static_cast<engine::nrbf::ClassObject&>(*doc.root);
    auto layout = std::make_shared<engine::nrbf::ClassLayout>(*root.layout);
    int i = layout->memberIndex("AudioListener_volume");
    layout->memberNames.erase(layout->memberNames.begin() + i);
    layout->memberTypes.erase(layout->memberTypes.begin() + i);
    root.members.erase(root.members.begin() + i);
    root.layout = layout;
    putFile(file("Tessaloom.setting"), engine::nrbf::write(doc));

    LogCapture log;
    auto loaded = DataManager::LoadData<SettingData>("Tessaloom.setting");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->AudioListener_volume, 0.0f);
    EXPECT_EQ(loaded->language, savedSettings().language);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

}  // namespace

TEST_F(DataManagerTest, TheTraceShowsEachFileWrittenWithTheFieldsItChanged) {
    struct Saves : engine::TraceSink {
        std::vector<std::string> seen;
        Saves() { engine::trace::setSink(this); }
        ~Saves() override { engine::trace::setSink(nullptr); }
        void record(std::string_view kind, std::span<const engine::TraceField> fields) override {
            if (kind == "save") seen.push_back(fields[0].value.plain() + " " + fields[1].value.plain());
        }
    } saves;
    DataManager::SaveData();
    EXPECT_EQ(saves.seen, (std::vector<std::string>{R"(Tessaloom.dat {"IsPc":true})", "Tessaloom.setting {}",
                                                    "Tessaloom.achieve {}"}))
        << "new files of new records: only the desktop flag differs from a new record";

    saves.seen.clear();
    DataManager::playData.Chapter = 2;
    DataManager::playData.NoteItemList.Add(NoteItem{"Live", true});
    DataManager::settingData.AudioListener_volume = 0.5f;
    DataManager::SaveData();
    DataManager::SaveData();  // nothing new: nothing written
    EXPECT_EQ(
        saves.seen,
        (std::vector<std::string>{
            R"(Tessaloom.dat {"Chapter":2,"NoteItemList":{"items":[{"ItemName":"Live","isFind":true}],"capacity":4,"version":1}})",
            R"(Tessaloom.setting {"AudioListener_volume":0.5})"}));

    saves.seen.clear();
    putFile(file("Tessaloom.dat"), {1, 2, 3});
    DataManager::SaveData();
    ASSERT_EQ(saves.seen.size(), 1u);
    EXPECT_EQ(saves.seen[0].rfind(R"(Tessaloom.dat {"IsPc":true,"Chapter":2,"NoteItemList")", 0), 0u)
        << "over an unreadable file, the changes from a new record";
}
