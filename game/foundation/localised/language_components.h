// Components that adapt authored interface texts, sprites and animations to the current language: the
// per-language label (TextLanguage), sprite and controller swaps (SpriteLanguage), the non-breaking-space
// text, and per-language text formats with an optional aspect-ratio size correction. Each applies the
// language once, when it starts or is enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/core/registry.h"
#include "engine/render/sprite.h"
#include "engine/text/font.h"
#include "game/foundation/language/language.h"

namespace engine {
class Text;
class WorldText;
class Image;
class SpriteRenderer;
class Animator;
}  // namespace engine

// One value per language, in the languages' order; `of` gives the entry of a language, nullptr outside the
// six.
template <class T>
struct PerLanguage {
    T traditionalChinese, simplifiedChinese, english, japanese, korean, french;
    const T* of(int language) const {
        const T* entries[] = {&traditionalChinese, &simplifiedChinese, &english, &japanese, &korean, &french};
        return language >= 0 && language < 6 ? entries[language] : nullptr;
    }
    template <class V>
    static void describe(V& v) {
        v("traditionalChinese", &PerLanguage::traditionalChinese);
        v("simplifiedChinese", &PerLanguage::simplifiedChinese);
        v("english", &PerLanguage::english);
        v("japanese", &PerLanguage::japanese);
        v("korean", &PerLanguage::korean);
        v("french", &PerLanguage::french);
    }
};

class TextLanguage : public engine::Component {
  public:
    bool getTextFromExcel = false;
    std::string excelCommandName;
    engine::FontRef targetFont;
    std::string englishText;
    int englishResizeTextMinSize = 40;
    int englishResizeTextMaxSize = 60;
    int englishFontSize = 60;
    std::string simplifiedChineseText;
    std::string japaneseText;
    bool adjustJapaneseTextFormat = false;
    int japaneseResizeTextMinSize = 14;
    int japaneseResizeTextMaxSize = 20;
    int japaneseFontSize = 14;
    float japaneseLineSpacing = 1.15f;
    engine::FontRef targetFont_Korean;
    std::string koreanText;
    bool adjustKoreanTextFormat = false;
    int koreanResizeTextMinSize = 14;
    int koreanResizeTextMaxSize = 20;
    int koreanFontSize = 14;
    float koreanLineSpacing = 1.15f;
    // French is set in the English font and sizes (the same Latin typeface); only its text is its own.
    std::string frenchText;

    // The text's authored values, captured when the component starts in the menu scene.
    int resizeTextMinSizeCache = 0;
    int resizeTextMaxSizeCache = 0;
    int fontSizeCache = 0;
    std::string textCache;
    engine::FontRef font;

    engine::Text* text();
    Language language() const { return LanguageManager::language(); }
    void start() override;
    void TextSwitch();
    static void reflect(engine::TypeBuilder<TextLanguage>& t);

  private:
    // The text to show: the table's when told so, else the field with "__" made a line break (kept so).
    std::string source(std::string& field);
    engine::Sibling<engine::Text> _text{this};
    bool cached_ = false;
};

class SpriteLanguage : public engine::Component {
  public:
    struct SpirteRendererSwitcher {
        engine::Handle<engine::SpriteRenderer> spriteRenderers;
        engine::SpriteRef switchedSprite;
        template <class V>
        static void describe(V& v) {
            v("spriteRenderers", &SpirteRendererSwitcher::spriteRenderers);
            v("switchedSprite", &SpirteRendererSwitcher::switchedSprite);
        }
    };
    struct AnimatorSwitcher {
        engine::Handle<engine::Animator> anim;
        std::string animController;  // the controller's path under data/anim/
        template <class V>
        static void describe(V& v) {
            v("anim", &AnimatorSwitcher::anim);
            v("animController", &AnimatorSwitcher::animController);
        }
    };
    struct ImageSwitcher {
        engine::Handle<engine::Image> images;
        engine::SpriteRef switchedSprite;
        template <class V>
        static void describe(V& v) {
            v("images", &ImageSwitcher::images);
            v("switchedSprite", &ImageSwitcher::switchedSprite);
        }
    };
    struct LanguageSwitcher {
        std::vector<SpirteRendererSwitcher> switchSpirteRenderers;
        std::vector<AnimatorSwitcher> switchAnimators;
        std::vector<ImageSwitcher> switchImages;
        template <class V>
        static void describe(V& v) {
            v("switchSpirteRenderers", &LanguageSwitcher::switchSpirteRenderers);
            v("switchAnimators", &LanguageSwitcher::switchAnimators);
            v("switchImages", &LanguageSwitcher::switchImages);
        }
    };

    LanguageSwitcher simplifiedChinese, english, japanese, korean, french;

    Language language() const { return LanguageManager::language(); }
    void start() override { SpriteSwitch(); }
    void SpriteSwitch();
    void LanguageSwitcherSwitch(const LanguageSwitcher& switcher);
    static void reflect(engine::TypeBuilder<SpriteLanguage>& t);
};

class NonBreakingSpaceText : public engine::Component {
  public:
    static inline const std::string no_breaking_space = "\u00A0";

    engine::Text* text();
    void start() override;
    void onDestroy() override;
    void OnTextChange();
    static void reflect(engine::TypeBuilder<NonBreakingSpaceText>&) {}

  private:
    engine::Sibling<engine::Text> _text{this};
    int listener_ = -1;
};

class CrossPlatformMultilingualTextFormat : public engine::Component {
  public:
    struct TextFormatSetting {
        engine::FontRef font;
        int fontSize = 0;
        float lineSpacing = 0;
        int resizeTextMinSize = 0;
        int resizeTextMaxSize = 0;
        template <class V>
        static void describe(V& v) {
            v("font", &TextFormatSetting::font);
            v("fontSize", &TextFormatSetting::fontSize);
            v("lineSpacing", &TextFormatSetting::lineSpacing);
            v("resizeTextMinSize", &TextFormatSetting::resizeTextMinSize);
            v("resizeTextMaxSize", &TextFormatSetting::resizeTextMaxSize);
        }
    };
    using MultilingualTextFormatSetting = PerLanguage<TextFormatSetting>;

    // The desktop game reads `standalone`.
    MultilingualTextFormatSetting standalone, mobile, console;

    engine::Text* Text();
    void onEnable() override { SwitchTextFormat(LanguageManager::language()); }
    void SwitchTextFormat(Language language);
    void SetTextFormat(const TextFormatSetting& setting);
    void SetAspectRatioFontSizeCorrection(Language language);
    static void reflect(engine::TypeBuilder<CrossPlatformMultilingualTextFormat>& t);

  private:
    engine::Sibling<engine::Text> _text{this};
};

// The same per-language formats for a world text: font, size and line spacing, always applied.
class CrossPlatformMultilingualTextFormat_TextMesh : public engine::Component {
  public:
    struct TextFormatSetting {
        engine::FontRef font;
        int fontSize = 0;
        float lineSpacing = 0;
        template <class V>
        static void describe(V& v) {
            v("font", &TextFormatSetting::font);
            v("fontSize", &TextFormatSetting::fontSize);
            v("lineSpacing", &TextFormatSetting::lineSpacing);
        }
    };
    using MultilingualTextFormatSetting = PerLanguage<TextFormatSetting>;

    MultilingualTextFormatSetting standalone, mobile, console;

    engine::WorldText* TextMesh();
    void onEnable() override { SwitchTextFormat(LanguageManager::language()); }
    void SwitchTextFormat(Language language);
    static void reflect(engine::TypeBuilder<CrossPlatformMultilingualTextFormat_TextMesh>& t);

  private:
    engine::Sibling<engine::WorldText> _textMesh{this};
};

// Font-size biases by screen aspect ratio (width / height), one curve per language.
class AspectRatioMultilingualTextSizeCorrection : public engine::Component {
  public:
    engine::Curve sizeBias_TraditionalChinese, sizeBias_SimplifiedChinese, sizeBias_English,
        sizeBias_Japanese, sizeBias_Korean, sizeBias_French;
    const engine::Curve* of(int language) const;
    static void reflect(engine::TypeBuilder<AspectRatioMultilingualTextSizeCorrection>& t);
};
