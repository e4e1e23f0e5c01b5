// The CSV reader: quoting, line breaks in cells, and errors with their line.
#include <gtest/gtest.h>

#include "engine/resources/csv.h"

using engine::parseCsv;

TEST(Csv, ReadsQuotedCellsWithCommasQuotesAndLineBreaks) {
    std::string error;
    auto t = parseCsv(
        "\xEF\xBB\xBF"
        "command,english\r\n"
        "a,\"one, two\"\r\n"
        "b,\"say \"\"hi\"\"\"\n"
        "c,\"first\r\nsecond\"\n"
        "\n"
        "d,\n",
        "t.csv", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->header, (std::vector<std::string>{"command", "english"}));
    ASSERT_EQ(t->rows.size(), 4u);
    EXPECT_EQ(t->rows[0][1], "one, two");
    EXPECT_EQ(t->rows[1][1], "say \"hi\"");
    EXPECT_EQ(t->rows[2][1], "first\nsecond");
    EXPECT_EQ(t->rows[3][1], "");
    EXPECT_EQ(t->rowLines[3], 7);
    EXPECT_EQ(t->column("english"), 1);
    EXPECT_EQ(t->column("french"), -1);
}

TEST(Csv, AFileWithoutAUsableHeaderFailsNamingTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "t.csv:1: no header row"},
        {"\n\n", "t.csv:1: no header row"},
        {"command,,english\n", "t.csv:1: header column 2 has no name"},
        {"command,command\n", "t.csv:1: header column \"command\" appears twice"},
        {"command,\"english\n", "t.csv:1: a quoted cell is never closed"},
        {"comm\"and,english\na,b\n", "t.csv:1: a quote inside an unquoted cell"},
        {"command,engl\xFFish\n", "t.csv:1: header column 2 is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCsv(c.text, "t.csv", error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

// One broken row costs that row: it is listed with its line, and every other row is read as it stands.
TEST(Csv, ABrokenRowIsLeftOutAndTheRestIsRead) {
    struct Case {
        const char* name;
        const char* bad;  // the row between "a,1" and "z,26"
        int line;         // where the broken row starts
        const char* what;
        std::vector<std::string> keys;  // the rows read
    };
    const Case cases[] = {
        {"too many cells", "b,2,3\n", 3, "the row has 3 cells, the header 2", {"a", "z"}},
        {"too few cells", "b\n", 3, "the row has 1 cells, the header 2", {"a", "z"}},
        {"text after a closing quote", "b,\"2\"x\n", 3, "text after the closing quote of a cell", {"a", "z"}},
        {"a quote inside an unquoted cell", "b,2\"\n", 3, "a quote inside an unquoted cell", {"a", "z"}},
        // The unclosed quote would swallow the rest: reading goes on at the line after it.
        {"an unclosed quote", "b,\"2\n", 3, "a quoted cell is never closed", {"a", "z"}},
        {"a stray byte", "b,\xC3\n", 3, "column \"value\" is not valid UTF-8", {"a", "z"}},
        {"a truncated sequence", "\xE6\x97,2\n", 3, "column \"command\" is not valid UTF-8", {"a", "z"}},
        {"an overlong form", "b,\xC0\xAF\n", 3, "column \"value\" is not valid UTF-8", {"a", "z"}},
        {"a surrogate", "b,\xED\xA0\x80\n", 3, "column \"value\" is not valid UTF-8", {"a", "z"}},
        {"a broken row after a cell of two lines",
         "m,\"one\ntwo\"\nb,2,3\n",
         5,
         "the row has 3 cells",
         {"a", "m", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto t = parseCsv(std::string("command,value\na,1\n") + c.bad + "z,26\n", "t.csv", error);
        ASSERT_TRUE(t) << error;
        std::vector<std::string> keys;
        for (const auto& row : t->rows) keys.push_back(row[0]);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(t->rows.back()[1], "26");
        ASSERT_EQ(t->badRows.size(), 1u);
        EXPECT_EQ(t->badRows[0].line, c.line);
        EXPECT_EQ(t->badRows[0].what.rfind(c.what, 0), 0u) << t->badRows[0].what;
    }

    // Valid UTF-8 of every length passes; several broken rows are listed by line.
    std::string error;
    auto t = parseCsv("command,value\nx\"y,1\nok,\u00e9\u6587\U0001F600\nbad,1,2\n", "t.csv", error);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->rows.size(), 1u);
    EXPECT_EQ(t->rows[0][1], "\u00e9\u6587\U0001F600");
    ASSERT_EQ(t->badRows.size(), 2u);
    EXPECT_EQ(t->badRows[0].line, 2);
    EXPECT_EQ(t->badRows[1].line, 4);
}
