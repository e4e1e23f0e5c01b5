// The savefile tool, run as a process: make and show against the runtime formatter's files, and its
// errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/save/fixture_values.h"
#include "game/foundation/save/save_format.h"
#include "support/folders.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using Result = test_support::Ran;
using test_support::quote;
using test_support::slurp;

// Gives each test a folder for its inputs and outputs and runs the tool on them in a child
// process. The tests turn a fixture's values into JSON for make, or compare what show prints with
// that JSON, and hold written files against the fixture's bytes. The tool shares no memory with
// the test, so everything passes through arguments, files, standard streams and the exit status.
class SavefileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = support::scratchFolder(); }
    // The error code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Quotes each argument by itself, so JSON with spaces and quotes arrives as one argument.
    // Without `input` the tool reads an empty file, not the terminal. The streams are kept in dir_
    // as stdin, stdout and stderr, so a test must not use these names for its own files.
    Result run(const std::vector<std::string>& args, const std::string& input = {}) {
        std::string cmd = quote(SAVEFILE_PATH);
        for (const auto& a : args) cmd += " " + quote(a);
        return test_support::run(cmd, dir_, input);
    }

    // Written in binary, so record bytes, zeros included, reach the disk unchanged; the full path
    // returned is ready to be an argument.
    std::string file(const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return (dir_ / name).string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// A value of a fixture's text as JSON. Lists ("[...] cap=N") become the tool's list object, or a plain
// array of their elements when `plainLists`; the fixtures' lists were built by adding each element, so
// their version is their element count.
Json valueJson(const std::string& text, bool plainLists) {
    // Booleans and lists must be caught first: std::stoi at the end throws on text that does not
    // start with a number.
    if (text == "True" || text == "False") return text == "True";
    if (!text.empty() && text[0] == '[') {
        auto [items, capacity] = fixtures::splitList(text);
        Json array = Json::array();
        for (const auto& item : items) {
            // Splits at the last colon, so a name may hold colons itself: "a:b:True" gives
            // ItemName "a:b" and isFind true. An item without a colon is a plain value and goes
            // through this function again.
            auto colon = item.rfind(':');
            if (colon != std::string::npos)
                array.push_back(
                    Json{{"ItemName", item.substr(0, colon)}, {"isFind", item.substr(colon + 1) == "True"}});
            else
                array.push_back(valueJson(item, plainLists));
        }
        // A negative capacity marks a sequence that is no list object, which stays a bare array in
        // both modes.
        if (capacity < 0 || plainLists) return array;
        // Three items with cap=4 give capacity 4 and version 3.
        return Json{{"items", array}, {"capacity", capacity}, {"version", array.size()}};
    }
    // The point alone decides the JSON type: "1.0" becomes a floating-point number, "1" an
    // integer.
    if (text.find('.') != std::string::npos) return std::strtod(text.c_str(), nullptr);
    return std::stoi(text);
}

// Puts "type" first and the fields in the fixture's order, which matters because sameJson also
// compares the order of keys.
Json fixtureJson(const std::string& name, bool plainLists) {
    fixtures::Values v = fixtures::values(name);
    Json j = Json::object();
    j["type"] = v.type;
    for (const auto& [field, value] : v.fields) j[field] = valueJson(value, plainLists);
    return j;
}

// Equal structure, keys in the same order; numbers compared as the floats the records hold.
::testing::AssertionResult sameJson(const Json& a, const Json& b, const std::string& at = "") {
    // Two decimal spellings of one float can parse to different doubles, so both sides are
    // narrowed first. Unequal numbers leave the chain and reach the failure at the end, as do
    // containers of different sizes.
    if (a.is_number() && b.is_number()) {
        if (static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>()))
            return ::testing::AssertionSuccess();
    } else if (a.is_object() && b.is_object() && a.size() == b.size()) {
        // ordered_json keeps insertion order, so walking both objects in step checks the order
        // too; the equal sizes tested above keep `i` in range.
        auto i = a.begin();
        for (auto j = b.begin(); j != b.end(); ++i, ++j) {
            if (i.key() != j.key())
                return ::testing::AssertionFailure() << at << ": key " << i.key() << " vs " << j.key();
            // The path grows with each level, so a failure names the first difference, for example
            // ".NoteItemList.items[0].isFind".
            if (auto r = sameJson(i.value(), j.value(), at + "." + i.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t k = 0; k < a.size(); ++k)
            if (auto r = sameJson(a[k], b[k], at + "[" + std::to_string(k) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    } else if (a.type() == b.type() && a == b) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
}

std::string bytesOf(const std::string& fixture) {
    auto b = fixtures::bytes(fixture);
    return std::string(b.begin(), b.end());
}

// Lists go in as plain arrays here, so the tool has to work out capacity and version by itself and
// still match every byte. The library option is given because the fixtures carry that name.
TEST_F(SavefileTest, MakeFromEachFixturesValuesGivesItsBytes) {
    for (const auto& f : fixtures::all()) {
        SCOPED_TRACE(f.name);
        std::string json = file(std::string(f.name) + ".json", fixtureJson(f.name, true).dump());
        Result r = run({"make", "--library", "nrbf-peer", f.type, json, path("out.bin")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(slurp(path("out.bin")), bytesOf(f.name));
    }
}

// Unlike the make test, this one expects the list objects with their capacity and version.
TEST_F(SavefileTest, ShowOfEachFixtureGivesItsValues) {
    for (const auto& f : fixtures::all()) {
        SCOPED_TRACE(f.name);
        Result r = run({"show", fixtures::path(f.name, ".bin")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(sameJson(Json::parse(r.out), fixtureJson(f.name, false)));
    }
}

// Show must lose nothing that make needs: any value dropped or rounded in the JSON would change
// the bytes.
TEST_F(SavefileTest, ShownJsonMakesTheSameFileAgain) {
    for (const auto& f : fixtures::all()) {
        SCOPED_TRACE(f.name);
        Result shown = run({"show", fixtures::path(f.name, ".bin")});
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The JSON comes through standard input here.
        Result made = run({"make", "--library", "nrbf-peer", f.type, "-", path("again.bin")}, shown.out);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(slurp(path("again.bin")), bytesOf(f.name));
    }
}

TEST_F(SavefileTest, MadeFilesNameTheGameLibraryUnlessToldOtherwise) {
    Result r = run({"make", "PlayData", "{}", path("new.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string made = slurp(path("new.dat"));
    // Replaces the nine letters and leaves the comma. Both names are nine characters long, so the
    // length prefixes of the strings still hold, and the loop ends because the new name does not
    // contain the searched text.
    for (std::size_t at; (at = made.find("Tessaloom, ")) != std::string::npos;)
        made.replace(at, 9, "nrbf-peer");
    EXPECT_EQ(made, bytesOf("playdata_default"));
}

// A file whose lists are null members: shown as null, and made again from that JSON byte for byte.
TEST_F(SavefileTest, NullListsShowAsNullAndMakeTheSameFile) {
    // The expected file comes from the game's own writer in this process, so the tool is held
    // against that code and not only against itself.
    PlayData p = fixtures::record<PlayData>("playdata_progress");
    p.newObjList = DotNetList<int>::Null();
    p.NoteItemList = DotNetList<NoteItem>::Null();
    const std::vector<std::uint8_t> bytes = WriteSaveRecord(p);
    const std::string original = file("null.dat", std::string(bytes.begin(), bytes.end()));
    Result shown = run({"show", original});
    ASSERT_EQ(shown.status, 0) << shown.err;
    Json j = Json::parse(shown.out);
    EXPECT_TRUE(j["newObjList"].is_null()) << shown.out;
    EXPECT_TRUE(j["NoteItemList"].is_null()) << shown.out;
    EXPECT_EQ(j["Chapter"], p.Chapter);
    // No library option here: the original was written with the writer's default name, and the
    // tool's default has to be the same.
    Result made = run({"make", "PlayData", "-", path("again.dat")}, shown.out);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(slurp(path("again.dat")), slurp(original));
}

// JSON has no infinity or NaN; the tool spells them as strings both ways.
TEST_F(SavefileTest, NonFiniteFloatsSurviveMakeAndShow) {
    Result made =
        run({"make", "SettingData", R"({"saveDataVersion": "NaN", "AudioListener_volume": "-Infinity"})",
             path("odd.setting")});
    ASSERT_EQ(made.status, 0) << made.err;
    Result shown = run({"show", path("odd.setting")});
    ASSERT_EQ(shown.status, 0) << shown.err;
    Json j = Json::parse(shown.out);
    EXPECT_EQ(j["saveDataVersion"], "NaN");
    EXPECT_EQ(j["AudioListener_volume"], "-Infinity");
    // A field absent from the JSON keeps the record's default.
    EXPECT_EQ(j["language"], -999);
}

TEST_F(SavefileTest, HelpPrintsTheUsageAndSucceeds) {
    for (const char* help : {"--help", "-h"}) {
        Result r = run({help});
        EXPECT_EQ(r.status, 0) << help;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(r.out.rfind("usage: savefile show FILE", 0), 0u) << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

// Exit status 2 stands for a wrong command line and 1 for input that cannot be used.
TEST_F(SavefileTest, BadInputFailsOnStandardErrorWithoutWriting) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::string garbage = file("garbage.dat", "PK\x03\x04 not a save");
    // The cut leaves 200 bytes, so the reader must report offset 200, the end of the data.
    std::string cut = bytesOf("setting_changed").substr(0, 200);
    const std::string truncated = file("cut.setting", cut);
    // Shared by all the cases, so a file written by one would also fail those after it.
    const std::string out = path("never.bin");
    // Each message has to lead to the culprit: a file with its offset, or a field by its path down
    // to the list element. The number 3000000000 is above 2147483647, the largest signed 32-bit
    // value.
    const Case cases[] = {
        {{}, 2, "usage: savefile show FILE"},
        {{"show"}, 2, "usage"},
        {{"show", path("missing.dat")}, 1, "missing.dat: cannot open the file"},
        {{"show", garbage}, 1, garbage + ": offset 0: the data does not start with a serialisation header"},
        {{"show", truncated}, 1, truncated + ": offset 200: the data ends inside"},
        {{"make", "Unknown", "{}", out}, 1, "unknown record type Unknown"},
        {{"make", "SettingData", R"({"Mute": 1})", out},
         1,
         "SettingData.Mute: expected true or false, found number"},
        {{"make", "PlayData", R"({"Chapter": 1.5})", out}, 1, "PlayData.Chapter: expected a whole number"},
        {{"make", "PlayData", R"({"bogus": 1})", out}, 1, "PlayData has no field bogus"},
        {{"make", "PlayData", R"({"newObjList": {"items": [1, 2], "capacity": 1}})", out},
         1,
         "PlayData.newObjList: capacity 1 is below the 2 items"},
        {{"make", "PlayData", R"({"NoteItemList": [{"ItemName": 5}]})", out},
         1,
         "PlayData.NoteItemList[0].ItemName: expected a string or null"},
        {{"make", "AchievementData", R"({"teacher_foundPlayerNum": 3000000000})", out},
         1,
         "outside the 32-bit range"},
        {{"make", "PlayData", R"({"type": "SettingData"})", out},
         1,
         "the JSON says its type is \"SettingData\""},
        {{"make", "PlayData", "{not json", out}, 1, "the JSON argument: [json.exception.parse_error"},
        {{"make", "SettingData", R"({"Mute": false, "AudioListener_volume": "loud"})", out},
         1,
         "SettingData.AudioListener_volume: expected a number, found the string \"loud\""},
        {{"make", "PlayData", path("absent.json"), out}, 1, "absent.json: cannot open the JSON file"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        Result r = run(c.args);
        EXPECT_EQ(r.status, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Errors must leave standard output empty, so that a caller piping it on never takes a
        // message for JSON.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
