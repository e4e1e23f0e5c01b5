// The current language: the saved choice, else the device's language mapped to one of the six and saved.
#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/system/system.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"

std::string (*LanguageManager::deviceLocale)() = engine::system::systemLanguage;

Language LanguageManager::language() {
    int stored = DataManager::settingData.language;
    if (stored >= 0 && stored <= 5) return static_cast<Language>(stored);
    // A value outside the six (a damaged or foreign settings file) would blank every text for good: it
    // counts as no choice made yet.
    if (stored != -999)
        engine::log::warning(
            "The stored language {0} is none of the game's six; the device's language is used", stored);
    Language chosen = fromLocale(deviceLocale ? deviceLocale() : std::string());
    DataManager::settingData.language = static_cast<int>(chosen);
    DataManager::SaveData();
    return chosen;
}

Language LanguageManager::fromLocale(std::string_view locale) {
    std::string l(locale);
    std::transform(l.begin(), l.end(), l.begin(),
                   [](unsigned char c) { return c == '_' ? '-' : std::tolower(c); });
    auto is = [&](std::string_view prefix) {
        return l == prefix || l.starts_with(std::string(prefix) + "-");
    };
    if (is("zh")) {
        bool simplified = l.find("hans") != std::string::npos || is("zh-cn") || is("zh-sg");
        return simplified ? Language::SimplifiedChinese : Language::TranditionalChinese;
    }
    if (is("ja")) return Language::Japanese;
    if (is("fr")) return Language::French;
    return Language::English;
}
