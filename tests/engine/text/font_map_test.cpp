// The font map: its errors name the file and the place; entries resolve by path or through fontconfig; the
// fonts of the six languages (with their fallbacks) have every glyph of a sample text.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"

using namespace engine;

namespace {

// The expected part is searched for anywhere in the error, so a case can check the position, the
// message or both.
struct BadMap {
    const char* text;
    const char* expected;  // part of the error
};

}  // namespace

TEST(FontMap, BadMapsNameTheFileAndThePlace) {
    const BadMap cases[] = {
        {"{\n \"default\": \"A\",\n \"fonts\": {,}\n}", "maps/fonts.json:3:"},
        {"[]", "maps/fonts.json:1:1: (top): expected an object at the top"},
        {"{\"default\": \"A\"}", "maps/fonts.json:1:1: (top): \"fonts\" must be an object"},
        {"{\"default\": \"A\", \"fonts\": {\"A\": {\"file\": \"a.ttf\"}}, \"extra\": 1}",
         "unknown key \"extra\""},
        {"{\"default\": \"A\", \"fonts\": {\"A\": {\"file\": \"a.ttf\", \"face\": -1}}}",
         "font \"A\": \"face\" must be a whole number from 0"},
        {"{\"default\": \"A\", \"fonts\": {\"A\": {\"face\": 1}}}",
         "font \"A\": needs a \"file\" or a \"family\""},
        {"{\"default\": \"A\", \"fonts\": {\"A\": {\"file\": 3}}}", "font \"A\": \"file\" must be a string"},
        {"{\"default\": \"B\", \"fonts\": {\"A\": {\"file\": \"a.ttf\"}}}",
         "maps/fonts.json:1:13: \"default\": names \"B\", which is not in \"fonts\""},
        {"{\"default\": \"A\", \"fallbacks\": [\"A\", \"C\"], \"fonts\": {\"A\": {\"file\": \"a.ttf\"}}}",
         "maps/fonts.json:1:37: \"fallbacks\"[1]: names \"C\""},
        {"{\"fonts\": {\"A\": {\"file\": \"a.ttf\"}}}", "\"default\" is missing"},
    };
    for (const BadMap& c : cases) {
        std::string error;
        // A failed parse gives an empty result and fills in the error; the text of the case is
        // printed if a bad map is accepted.
        EXPECT_FALSE(FontMap::parse(c.text, "maps/fonts.json", &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "error: " << error << "\nexpected: " << c.expected;
    }
}

TEST(FontMap, RelativeFilesAreInsideTheMapsFolder) {
    std::string error;
    // The second argument is the map's own path. A relative file is joined to its folder, so
    // "body.ttf" becomes "/data/resources/Font/body.ttf", while the absolute path of "Wide" stays
    // as written.
    auto map = FontMap::parse(R"({
        // comments are allowed
        "default": "Body",
        "fallbacks": ["Wide"],
        "fonts": {
            "Body": {"file": "body.ttf"},
            "Wide": {"file": "/abs/wide.ttc", "face": 2, "family": "Wide Sans"}
        }
    })",
                              "/data/resources/Font/fonts.json", &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->defaultFont(), "Body");
    // Stops the test here if the entry is absent, since the next line dereferences the pointer.
    ASSERT_NE(map->find("Body"), nullptr);
    EXPECT_EQ(map->find("Body")->file, std::filesystem::path("/data/resources/Font/body.ttf"));
    EXPECT_EQ(map->find("Wide")->file, std::filesystem::path("/abs/wide.ttc"));
    EXPECT_EQ(map->find("Wide")->face, 2);
    EXPECT_EQ(map->fallbacks(), std::vector<std::string>{"Wide"});
    // A name that is not in the map gives a null pointer and not the default font, so callers have
    // to check.
    EXPECT_EQ(map->find("Missing"), nullptr);
}

TEST(FontMap, AMissingFileIsLookedUpByFamily) {
    // This map is only the context for Font::open, which takes the name "m.json" from it for its
    // errors. The error pointer may be null when the caller does not want the text.
    FontMap map =
        *FontMap::parse(R"({"default": "A", "fonts": {"A": {"file": "gone.ttf"}}})", "m.json", nullptr);
    // The path does not exist, so the font has to come from the family and style. The test
    // therefore needs Liberation Sans installed on the machine.
    FontEntry entry{"Arial.ttf", "/nowhere/arial.ttf", 0, "Liberation Sans", "Regular"};
    FontRef font = Font::open(entry, map);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->file().filename(), "LiberationSans-Regular.ttf");
    EXPECT_TRUE(font->provides(U'A'));

    LogCapture log;
    // Here both ways fail: the result is empty, and the log names the file that was not found as
    // well as the family.
    FontEntry nowhere{"Ghost", "/nowhere/ghost.ttf", 0, "No Such Family Anywhere", ""};
    EXPECT_FALSE(Font::open(nowhere, map));
    EXPECT_TRUE(log.contains(LogLevel::Error, "m.json: font \"Ghost\": file /nowhere/ghost.ttf not found"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "no installed family \"No Such Family Anywhere\""));
}

TEST(FontMap, AnUnknownNameIsAnErrorNamingTheMap) {
    LogCapture log;
    // An unknown name gives an empty reference and an error; the default font does not quietly
    // take its place.
    EXPECT_FALSE(Font::get("Font/NoSuchFont"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "fonts.json: no font named \"Font/NoSuchFont\""));
}

TEST(FontMap, TheGamesMapOpensEveryFont) {
    auto text = files::readFile(std::filesystem::path(TESSALOOM_DATA_DIR) / "resources/Font/fonts.json");
    ASSERT_TRUE(text);
    std::string error;
    auto map = FontMap::parse(*text, "data/resources/Font/fonts.json", &error);
    ASSERT_TRUE(map) << error;
    // Every entry of the game's map has to open, by its file or by its family; the failing entry's
    // name is printed.
    for (const FontEntry& entry : map->entries()) EXPECT_TRUE(Font::open(entry, *map)) << entry.name;
    // The names the language test below asks for. A renamed entry fails here by name.
    for (const char* name : {"Font/Baskervald-Std/BaskervaldADFStd", "Arial.ttf", "NotoSansCJK-TC",
                             "NotoSansCJK-SC", "NotoSansCJK-JP", "NotoSansCJK-KR"})
        EXPECT_TRUE(map->find(name)) << name;
}

// Each language's text in each font: every glyph comes from the font or a fallback, none is a box.
TEST(FontMap, SixLanguagesNeverShowBoxes) {
    // Every sample is tried in every font, also in fonts made for another language, so the
    // fallbacks have to fill the gaps.
    const char* samples[] = {
        "織布的老人說：「今晚別出門。」",             // traditional Chinese
        "织布的老人说：“今晚别出门。”",               // simplified Chinese
        "The weaver said: don't go out.",             // English
        "機織りの老人は「今夜は出るな」と言った。",   // Japanese
        "베 짜는 노인이 말했다: 오늘 밤 나가지 마.",  // Korean
        "Le tisserand a dit : « ne sors pas ».",      // French, with non-breaking spaces
    };
    for (const char* fontName : {"Font/Baskervald-Std/BaskervaldADFStd", "Arial.ttf", "NotoSansCJK-TC",
                                 "NotoSansCJK-SC", "NotoSansCJK-JP", "NotoSansCJK-KR"}) {
        FontRef font = Font::get(fontName);
        ASSERT_TRUE(font) << fontName;
        for (const char* sample : samples)
            for (char32_t c : decodeUtf8(sample)) {
                // glyph() looks in the font and then in its fallbacks; "missing" is set when none
                // of them has the character.
                const Glyph& g = font->glyph(24, c);
                EXPECT_FALSE(g.missing) << fontName << " U+" << std::hex << static_cast<unsigned>(c);
            }
    }
    // Baskervald has no Chinese: the glyph is drawn by a fallback face, at the same size.
    FontRef latin = Font::get("Font/Baskervald-Std/BaskervaldADFStd");
    FontRef cjk = Font::get("NotoSansCJK-TC");
    // provides() asks the font's own face only, while glyph() goes on to the fallbacks, so the two
    // can differ for one character.
    EXPECT_FALSE(latin->provides(U'織'));
    EXPECT_EQ(latin->glyph(24, U'織').face, cjk->glyph(24, U'織').face);
    // A Chinese character is as wide as the font size, so the advance is 24 at size 24. Another
    // number would mean the fallback was drawn at a different size.
    EXPECT_EQ(latin->glyph(24, U'織').advance, 24);
}
