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

TEST(Csv, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "t.csv:1: no header row"},
        {"command,english\na,\"open\nstill open", "t.csv:2: a quoted cell is never closed"},
        {"command,english\na,b,c\n", "t.csv:2: the row has 3 cells, the header 2"},
        {"command,,english\n", "t.csv:1: header column 2 has no name"},
        {"command,command\n", "t.csv:1: header column \"command\" appears twice"},
        {"command,english\nx,\"a\"b\n", "t.csv:2: text after the closing quote"},
        {"command,english\n\"a\nb\",c\nx,y\"z\n", "t.csv:4: a quote inside an unquoted cell"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCsv(c.text, "t.csv", error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}
