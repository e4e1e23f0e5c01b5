// The game's six languages, the current one, and the China edition switch.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/enum_names.h"

// Stored as int in the settings record; -999 there means no language has been chosen yet.
enum class Language {
    TranditionalChinese = 0,
    SimplifiedChinese = 1,
    English = 2,
    Japanese = 3,
    Korean = 4,
    French = 5,
};
ENGINE_ENUM_NAMES(Language, "TranditionalChinese", "SimplifiedChinese", "English", "Japanese", "Korean",
                  "French")

class LanguageManager {
  public:
    // The saved choice or, the first time, the device's language (then saved); a stored value that is none
    // of the six is warned about and treated as no choice. Never cached: every lookup asks.
    static Language language();
    // The game's language for a device locale such as "zh-Hant", "zh_CN", "ja-JP" or "fr": Chinese without a
    // script or region is traditional Chinese; anything not Chinese, Japanese or French is English.
    static Language fromLocale(std::string_view locale);
    // The device's locale; replaceable so tests can pose as any device.
    static std::string (*deviceLocale)();
};
