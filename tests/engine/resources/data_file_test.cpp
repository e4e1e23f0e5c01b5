// The data-file reader: values with their places, comments, escapes, and one error form for syntax and
// content, "file:line:column: place: message".
#include <gtest/gtest.h>

#include "engine/resources/data_file.h"

using engine::DataError;
using engine::DataNode;
using engine::parseData;

TEST(DataFile, ReadsValuesCommentsAndEscapesAndKnowsWhereEachStands) {
    const auto doc = parseData(
        "// a scene\n"
        "{ \"name\": \"Door \\\"A\\\" \\u00e9\\ud83d\\ude00\", /* inline */\n"
        "  \"list\": [1, 2.5, -3e2, true, null],\n"
        "  \"empty\": {} }",
        "a.json");
    const DataNode& root = doc.root;
    EXPECT_EQ(root.line(), 2);
    EXPECT_EQ(root.column(), 1);
    EXPECT_EQ(root.at("name", "(top)").text("name"), "Door \"A\" \u00e9\U0001F600");
    const DataNode::Items& list = root.at("list", "(top)").items("list");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(list[0].isWhole());
    EXPECT_FALSE(list[1].isWhole());
    EXPECT_EQ(list[2].number("list"), -300);
    EXPECT_EQ(list[1].line(), 3);
    EXPECT_EQ(list[1].column(), 15);
    EXPECT_TRUE(list[3].boolean("list"));
    EXPECT_TRUE(list[4].isNull());
    EXPECT_TRUE(root.at("empty", "(top)").members("empty").empty());
    EXPECT_EQ(root.find("absent"), nullptr);
    EXPECT_EQ(root.at("list", "(top)").dump(), "[1,2.5,-300,true,null]");
}

TEST(DataFile, EveryFaultNamesTheFileLineColumnAndPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"a\": 1,}", "a.json:1:9: parse error: expected a key"},
        {"{\"a\": [1 2]}", "a.json:1:10: parse error: expected ',' or ']'"},
        {"{\"a\": \"open", "a.json:1:12: parse error: a string is never closed"},
        {"{\"a\": 1} x", "a.json:1:10: parse error: unexpected text after the value"},
        {"/* never closed", "a.json:1:16: parse error: a comment is never closed"},
        {"{\"a\": tru}", "a.json:1:7: parse error: expected a value"},
        {"{\"a\": \"\\q\"}", "a.json:1:10: parse error: an unknown escape in a string"},
        {"{\"a\": 1e999}", "a.json:1:12: parse error: the number is out of range"},
        {"", "a.json:1:1: parse error: unexpected end of the text, expected a value"},
    };
    for (const Case& c : cases) {
        try {
            parseData(c.text, "a.json");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
    }
    const auto doc = parseData("{\n  \"speed\": \"fast\",\n  \"extra\": 1\n}", "b.json");
    auto errorOf = [](auto&& read) -> std::string {
        try {
            read();
        } catch (const DataError& e) {
            return e.what();
        }
        return "none";
    };
    EXPECT_EQ(errorOf([&] { doc.root.at("speed", "(top)").number("speed"); }),
              "b.json:2:12: speed: expected a number, got a string");
    EXPECT_EQ(errorOf([&] { doc.root.at("length", "(top)"); }), "b.json:1:1: (top): missing \"length\"");
    EXPECT_EQ(errorOf([&] { doc.root.expectOnly({"speed"}, "(top)"); }),
              "b.json:3:12: (top): unknown key \"extra\"");
    EXPECT_EQ(errorOf([&] { doc.root.items("x"); }), "b.json:1:1: x: expected an array, got an object");
    EXPECT_EQ(doc.root.optionalText("speed", "(top)"), "fast");
    EXPECT_EQ(doc.root.optionalText("length", "(top)"), "") << "an absent string member is empty";
    EXPECT_EQ(errorOf([&] { doc.root.optionalText("extra", "(top)"); }),
              "b.json:3:12: (top): \"extra\" must be a string");
}

TEST(DataFile, AFileThatCannotBeReadIsAnErrorWithoutAPlaceInTheText) {
    try {
        engine::readData("/no/such/folder/scene.json", "scenes/scene.json");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "scenes/scene.json: the file cannot be read");
    }
}
