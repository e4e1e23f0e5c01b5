// System services: the sleep timeout, the system language, the platform, opening a web address, and the quit
// request that the app's main loop reads.
#pragma once

#include <string>
#include <string_view>

namespace engine::system {

// The values are the platform's: -1 never sleeps, -2 follows the system's own setting.
enum class SleepTimeout { Never = -1, SystemSetting = -2 };

// Keeps the display awake (or lets it sleep again); holds for a window opened later too.
void setSleepTimeout(SleepTimeout timeout);
SleepTimeout sleepTimeout();

// The user's preferred language as a BCP 47 style tag: lower-case language, then for Chinese the script
// ("Hans" or "Hant", from the region when the locale names none), then the upper-case region:
// "zh-Hant-TW", "zh-Hans", "fr-FR", "ja". Empty when the system names no language.
std::string systemLanguage();
// The same tag for one locale name as the system writes it ("zh_TW.UTF-8", "en-US", "C").
std::string languageTag(std::string_view locale);

enum class Platform { Linux, Windows, MacOS, Other };
Platform platform();
// "Linux", "Windows", "macOS", or the system's own name for any other.
std::string platformName();

// True for an http or https address with a host and no spaces or control characters.
bool isWebAddress(std::string_view url);
// Opens a web address in the user's browser. Anything but an http or https address is refused with a
// warning, so text from outside the game can never start another program. True when the request went out.
bool openUrl(std::string_view url);

// Asks the app to end after the current frame.
void requestQuit();
bool quitRequested();

}  // namespace engine::system
