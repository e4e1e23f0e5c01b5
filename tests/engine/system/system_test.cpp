// System services: language tags from locale names and from the environment, web addresses, the platform,
// the sleep timeout and the quit request.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/system/system.h"

using namespace engine;

namespace {

// Sets locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment {
  public:
    // Clears all four variables, so a test sees just what it sets and not the locale of the
    // machine it runs on.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // An unset variable is saved as nullopt and an empty one as an empty string, so each
            // can be restored as it was. The value is copied before unsetenv, which may invalidate
            // the pointer from getenv.
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        // A variable that had a value gets it back, and one that was unset is removed again, even
        // if the test set it.
        for (auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    // Use this for names in kNames only: any other variable is not saved and would keep its value
    // for later tests.
    void set(const char* name, const char* value) { setenv(name, value, 1); }

  private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

TEST(SystemTest, LanguageTagsFromLocaleNames) {
    struct Case {
        const char* locale;
        const char* tag;
    };
    // A Chinese region without a script gets one: TW and HK give Hant, CN and SG give Hans. A
    // script already in the name wins over the region, so "zh_Hans_TW" stays Hans. The encoding
    // after "." and the modifier after "@" are dropped, and letter case is put right, as "FR-ca"
    // becomes "fr-CA". "C", "POSIX", an empty name and one that does not start with a language
    // give an empty tag.
    for (Case c : {Case{"zh_TW.UTF-8", "zh-Hant-TW"},
                   Case{"zh_HK", "zh-Hant-HK"},
                   Case{"zh_CN.GB2312", "zh-Hans-CN"},
                   Case{"zh_SG", "zh-Hans-SG"},
                   Case{"zh", "zh"},
                   Case{"zh-Hant", "zh-Hant"},
                   Case{"zh_Hans_TW", "zh-Hans-TW"},
                   Case{"zh-Hant-CN", "zh-Hant-CN"},
                   Case{"ja_JP.UTF-8", "ja-JP"},
                   Case{"ko_KR", "ko-KR"},
                   Case{"fr_FR@euro", "fr-FR"},
                   Case{"FR-ca", "fr-CA"},
                   Case{"en_US.UTF-8", "en-US"},
                   Case{"es_419", "es-419"},
                   Case{"en", "en"},
                   Case{"C", ""},
                   Case{"C.UTF-8", ""},
                   Case{"POSIX", ""},
                   Case{"", ""},
                   Case{"12_34", ""}}) {
        EXPECT_EQ(system::languageTag(c.locale), c.tag) << c.locale;
    }
}

TEST(SystemTest, SystemLanguageReadsTheLocaleEnvironmentInOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* tag;
    };
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE may hold a list separated by
    // colons, whose first entry counts: "zh_CN:en_US" gives "zh-Hans-CN" although LC_ALL says
    // Korean.
    const Case cases[] = {
        {{{"LANG", "ja_JP.UTF-8"}}, "ja-JP"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr-FR"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "zh_TW.UTF-8"}}, "zh-Hant-TW"},
        {{{"LC_ALL", "ko_KR"}, {"LANGUAGE", "zh_CN:en_US"}}, "zh-Hans-CN"},
        {{{"LANGUAGE", ""}, {"LC_ALL", "C"}, {"LANG", "fr_CA"}},
         "fr-CA"},  // unset or "C" passes on to the next
    };
    for (const Case& c : cases) {
        // Made anew in each round: its destructor clears this case's variables before the next
        // case sets its own.
        LocaleEnvironment env;
        for (auto& [name, value] : c.env) env.set(name.c_str(), value.c_str());
        EXPECT_EQ(system::systemLanguage(), c.tag);
    }
}

TEST(SystemTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    for (Case c : {Case{"https://example.org/page?x=1#top", true}, Case{"http://example.org", true},
                   Case{"HTTPS://EXAMPLE.ORG", true}, Case{"file:///etc/passwd", false},
                   Case{"https://", false}, Case{"https:///path", false}, Case{"javascript:alert(1)", false},
                   Case{"ftp://example.org", false}, Case{"example.org", false},
                   Case{"https://example.org/a b", false}, Case{"https://example.org/\"; rm -rf ~", false},
                   Case{"https://example.org/\n", false}, Case{"", false}}) {
        EXPECT_EQ(system::isWebAddress(c.url), c.web) << c.url;
    }
    LogCapture log;
    // openUrl refuses an address that isWebAddress turns down: it returns false and logs the
    // address in quotes.
    EXPECT_FALSE(system::openUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Refused to open \"file:///etc/passwd\""));
}

// The expected values are chosen by the same compiler macros that identify the target; on a target
// outside these three the body is empty and the test passes.
TEST(SystemTest, PlatformOfThisBuild) {
#if defined(__linux__)
    EXPECT_EQ(system::platform(), system::Platform::Linux);
    EXPECT_EQ(system::platformName(), "Linux");
#elif defined(_WIN32)
    EXPECT_EQ(system::platform(), system::Platform::Windows);
    EXPECT_EQ(system::platformName(), "Windows");
#elif defined(__APPLE__)
    EXPECT_EQ(system::platform(), system::Platform::MacOS);
    EXPECT_EQ(system::platformName(), "macOS");
#endif
}

TEST(SystemTest, SleepTimeoutNeverKeepsTheDisplayAwake) {
    // The screen saver state belongs to SDL's video subsystem, so that has to be running before
    // the state is set or read.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    system::setSleepTimeout(system::SleepTimeout::SystemSetting);
    EXPECT_EQ(system::sleepTimeout(), system::SleepTimeout::SystemSetting);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    system::setSleepTimeout(system::SleepTimeout::Never);
    EXPECT_EQ(system::sleepTimeout(), system::SleepTimeout::Never);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A window opened later keeps it too.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Shutting video down drops SDL's own state, so the setting has to hold again after a new
    // start without another call to setSleepTimeout.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SystemTest, QuitIsARequestTheAppReads) {
    // Holds only if nothing earlier in the same process has asked to quit.
    EXPECT_FALSE(system::quitRequested());
    // The call only records the request and returns; ending the program is left to whoever reads
    // it.
    system::requestQuit();
    EXPECT_TRUE(system::quitRequested());
}
