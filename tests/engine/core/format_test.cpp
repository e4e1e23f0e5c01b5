// "{n}" formatting and log captures.
#include <gtest/gtest.h>

#include "engine/core/log.h"

TEST(Format, FillsPlaceholders) {
    struct Case {
        const char* pattern;
        std::string expected;
    };
    // Placeholders may come in any order. Doubled braces become single ones, so {{0}} prints {0}.
    // A number with no argument, a name in braces and a lone brace are left as they stand.
    const Case cases[] = {
        {"Rebuild Data : {0}/{1}", "Rebuild Data : /tmp//Tessaloom.dat"},
        {"{1}{0}", "/Tessaloom.dat/tmp"},
        {"{{0}} {2}", "{0} {2}"},
        {"{x} {", "{x} {"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::format(c.pattern, "/tmp", "/Tessaloom.dat"), c.expected) << c.pattern;
    EXPECT_EQ(engine::format("{0} {1} {2}", 3, 1.5, true), "3 1.5 True");
    // Vector parts are rounded to two decimals and padded to them: 0.126 becomes 0.13 and 12
    // becomes 12.00, unlike the plain 1.5 above.
    EXPECT_EQ(engine::format("Goal{0} {1}", engine::Vec3{5.5f, -2.25f, 0}, engine::Vec2{0.126f, 12}),
              "Goal(5.50, -2.25, 0.00) (0.13, 12.00)");
}

TEST(LogCapture, SeesEntriesWhileOpen) {
    engine::log::info("before");
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::log::warning("Could not find the class - {0}", "Fade");
        EXPECT_TRUE(inner.contains(engine::LogLevel::Warning, "class - Fade"));
        EXPECT_FALSE(inner.contains(engine::LogLevel::Error, "class - Fade"));
    }
    engine::log::error("after");
    EXPECT_FALSE(outer.contains("before"));
    // The warning also reached the inner capture, but an inner capture takes nothing away from the
    // outer one: the warning and the later error make two.
    EXPECT_EQ(outer.entries().size(), 2u);
    EXPECT_EQ(outer.count(engine::LogLevel::Error), 1);
}
