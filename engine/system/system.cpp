// System services on SDL: sleep timeout, language, platform, web addresses, quit.
#include "engine/system/system.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"

namespace engine::system {

// Answers questions about the system and passes requests on to SDL. The sleep choice is not stored
// here: it lives in an SDL hint, which the getter reads back. Language detection tries environment
// variables and then SDL's locale list, passing candidates through languageTag until one gives a
// tag. An address has to pass isWebAddress before openUrl hands it to SDL. The quit request is a
// flag that is set once and not cleared again.
void setSleepTimeout(SleepTimeout timeout) {
    const bool never = timeout == SleepTimeout::Never;
    // The hint covers a video subsystem started later; the call covers one already running.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, never ? "0" : "1");
    if (SDL_WasInit(SDL_INIT_VIDEO)) never ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

SleepTimeout sleepTimeout() {
    // SDL keeps the display awake unless told otherwise, so an unset hint means "never".
    return SDL_GetHintBoolean(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, SDL_FALSE) ? SleepTimeout::SystemSetting
                                                                           : SleepTimeout::Never;
}

namespace {

bool letters(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

bool digits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

std::string cased(std::string_view s, bool upper, bool titleFirst = false) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        // titleFirst overrides upper: "hant" becomes "Hant" whatever the flag says.
        const bool up = titleFirst ? i == 0 : upper;
        out[i] = static_cast<char>(up ? std::toupper(static_cast<unsigned char>(out[i]))
                                      : std::tolower(static_cast<unsigned char>(out[i])));
    }
    return out;
}

}  // namespace

// Worked through: "zh_TW.UTF-8" loses ".UTF-8", splits into "zh" and "TW", gets "Hant" from the
// region and comes out as "zh-Hant-TW".
std::string languageTag(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]", or the "-" separated form other systems use.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string_view> parts;
    while (!locale.empty()) {
        size_t cut = locale.find_first_of("_-");
        parts.push_back(locale.substr(0, cut));
        locale = cut == std::string_view::npos ? std::string_view{} : locale.substr(cut + 1);
    }
    // The length test is what turns away "C" and "POSIX", which name no language.
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !letters(parts[0])) return "";
    std::string language = cased(parts[0], false);
    std::string script, region;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view p = parts[i];
        // A four-letter part counts as a script only before a region is known, the first match of
        // each kind wins, and parts that fit neither are skipped. Three digits are a region too,
        // so "es-419" stays whole.
        if (script.empty() && region.empty() && p.size() == 4 && letters(p))
            script = cased(p, false, true);
        else if (region.empty() && ((p.size() == 2 && letters(p)) || (p.size() == 3 && digits(p))))
            region = cased(p, true);
    }
    if (language == "zh" && script.empty()) {
        if (region == "TW" || region == "HK" || region == "MO")
            script = "Hant";
        else if (region == "CN" || region == "SG")
            script = "Hans";
    }
    std::string tag = language;
    if (!script.empty()) tag += "-" + script;
    if (!region.empty()) tag += "-" + region;
    return tag;
}

std::string systemLanguage() {
    // The locale environment first, in the order the C library reads it for messages; LANGUAGE may list
    // several, the first is preferred.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string_view first(value);
        first = first.substr(0, first.find(':'));
        // A value that yields no tag, such as "C", does not end the search; the next variable is
        // tried.
        if (std::string tag = languageTag(first); !tag.empty()) return tag;
    }
    // Systems without a locale environment (Windows, macOS) answer here.
    std::string tag;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null, and country may be null in any
        // entry.
        for (SDL_Locale* l = locales; l->language && tag.empty(); ++l)
            tag = languageTag(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
        SDL_free(locales);
    }
    return tag;
}

Platform platform() {
#if defined(__linux__)
    return Platform::Linux;
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__APPLE__) && defined(__MACH__)
    return Platform::MacOS;
#else
    return Platform::Other;
#endif
}

std::string platformName() {
    switch (platform()) {
        case Platform::Linux:
            return "Linux";
        case Platform::Windows:
            return "Windows";
        case Platform::MacOS:
            return "macOS";
        case Platform::Other:
            break;
    }
    return SDL_GetPlatform();
}

bool isWebAddress(std::string_view url) {
    size_t rest;
    // The length check comes first because a string_view need not end in a null, and it also
    // demands something after the scheme.
    if (url.size() > 7 && SDL_strncasecmp(url.data(), "http://", 7) == 0)
        rest = 7;
    else if (url.size() > 8 && SDL_strncasecmp(url.data(), "https://", 8) == 0)
        rest = 8;
    else
        return false;
    const size_t hostEnd = url.find_first_of("/?#", rest);
    if (hostEnd == rest) return false;  // no host
    for (char ch : url) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos)
            return false;
    }
    return true;
}

bool openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        log::warning("Refused to open \"{0}\": only http and https addresses are opened", url);
        return false;
    }
    // SDL wants a null-terminated string, which a string_view does not promise, hence the copy.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        log::warning("Could not open \"{0}\": {1}", url, SDL_GetError());
        return false;
    }
    return true;
}

namespace {
bool quitFlag = false;
}

void requestQuit() {
    quitFlag = true;
}

bool quitRequested() {
    return quitFlag;
}

}  // namespace engine::system
