// The language components.
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/text/world_text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/foundation/localised/language_components.h"
#include "game/foundation/localised/localised_hooks.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/text/text_tables.h"

namespace {

// Fits labels, sprites, animators and text formats to the game's language. TextLanguage and
// SpriteLanguage look the language up themselves and branch on it, while the two format components
// are handed it by their caller. TextLanguage must store the authored look before its first
// switch, since the switch overwrites it. The UI format component also adds a font size bias taken
// from a curve component on the same object, and NonBreakingSpaceText works on its own by
// listening for rebuilds of its label.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again: "a__b"
    // matches at 1 and goes on from 2. The searched string must not be empty, because that matches
    // at each position and the loop would not end.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The fallback is loaded only when no font was assigned.
engine::FontRef fontOr(const engine::FontRef& font, const char* fallback) {
    return font ? font : engine::Font::get(fallback);
}

}  // namespace

// ---- TextLanguage ---------------------------------------------------------------------------------------

engine::Text* TextLanguage::text() {
    return _text.get();
}

void TextLanguage::start() {
    // The authored look is stored only if the hook is set and accepts this label. It has to happen
    // before TextSwitch below, which overwrites these values.
    if (LocalisedHooks::joinMenu && LocalisedHooks::joinMenu(*this)) {
        if (engine::Text* t = text()) {
            resizeTextMinSizeCache = t->resizeTextMinSize;
            resizeTextMaxSizeCache = t->resizeTextMaxSize;
            fontSizeCache = t->fontSize;
            textCache = t->text();
            font = t->font;
            cached_ = true;
        }
    }
    TextSwitch();
}

// Gives the text for one language, either from the dialogue table or from the field passed in.
// With the table chosen but no hub in the scene, the label shows "###".
std::string TextLanguage::source(std::string& field) {
    if (getTextFromExcel) {
        GameMain* hub = GameMain::instance();
        return hub ? hub->GetObjDialog(excelCommandName) : std::string("###");
    }
    // Two underscores stand for a line break in the authored field, so "A__B" becomes two lines.
    // The result is written back to the field, and a later call finds nothing left to replace.
    field = replaceAll(field, "__", "\n");
    return field;
}

// Safe to call again after a language change, since it works from the fields and the stored look
// rather than from what the label shows now.
void TextLanguage::TextSwitch() {
    engine::Text* t = text();
    if (!t) return;
    switch (static_cast<int>(language())) {
        case static_cast<int>(Language::TranditionalChinese):
            // Without a stored look there is nothing to restore, so the label is left as it is.
            if (!cached_) return;
            t->font = font;
            t->setText(textCache);
            t->resizeTextMinSize = resizeTextMinSizeCache;
            t->resizeTextMaxSize = resizeTextMaxSizeCache;
            t->fontSize = fontSizeCache;
            break;
        case static_cast<int>(Language::SimplifiedChinese):
            if (cached_) t->font = font;
            t->setText(source(simplifiedChineseText));
            break;
        case static_cast<int>(Language::English):
        // French uses the English font and sizes; only its text differs.
        case static_cast<int>(Language::French):
            t->font = fontOr(targetFont, "Font/Baskervald-Std/BaskervaldADFStd");
            t->setText(source(language() == Language::French ? frenchText : englishText));
            t->resizeTextMinSize = englishResizeTextMinSize;
            t->resizeTextMaxSize = englishResizeTextMaxSize;
            t->fontSize = englishFontSize;
            break;
        case static_cast<int>(Language::Japanese):
            // Japanese goes back to the authored font if one was stored, because a switch to
            // English, French or Korean may have replaced it.
            if (cached_) t->font = font;
            t->setText(source(japaneseText));
            // The sizes and spacing apply only when the adjustment is turned on; otherwise the
            // label keeps its current ones.
            if (adjustJapaneseTextFormat) {
                t->resizeTextMinSize = japaneseResizeTextMinSize;
                t->resizeTextMaxSize = japaneseResizeTextMaxSize;
                t->fontSize = japaneseFontSize;
                t->lineSpacing = japaneseLineSpacing;
            }
            break;
        case static_cast<int>(Language::Korean):
            t->font = fontOr(targetFont_Korean, "Arial.ttf");
            t->setText(source(koreanText));
            if (adjustKoreanTextFormat) {
                t->resizeTextMinSize = koreanResizeTextMinSize;
                t->resizeTextMaxSize = koreanResizeTextMaxSize;
                t->fontSize = koreanFontSize;
                t->lineSpacing = koreanLineSpacing;
            }
            break;
        default:
            return;  // a language outside the six keeps the authored text
    }
    // Font and sizes are written as plain fields, so the label is told once, after all of them,
    // that it changed.
    t->markDirty();
}

void TextLanguage::reflect(engine::TypeBuilder<TextLanguage>& t) {
    using T = TextLanguage;
    // names() belongs to the field just before it in the chain, so it has to stay directly behind
    // excelCommandName.
    t.field("getTextFromExcel", &T::getTextFromExcel)
        .field("excelCommandName", &T::excelCommandName)
        .names(engine::NameKind::Key, StoryDialogue::kPath)
        .field("targetFont", &T::targetFont)
        .field("englishText", &T::englishText)
        .field("englishResizeTextMinSize", &T::englishResizeTextMinSize)
        .field("englishResizeTextMaxSize", &T::englishResizeTextMaxSize)
        .field("englishFontSize", &T::englishFontSize)
        .field("simplifiedChineseText", &T::simplifiedChineseText)
        .field("japaneseText", &T::japaneseText)
        .field("adjustJapaneseTextFormat", &T::adjustJapaneseTextFormat)
        .field("japaneseResizeTextMinSize", &T::japaneseResizeTextMinSize)
        .field("japaneseResizeTextMaxSize", &T::japaneseResizeTextMaxSize)
        .field("japaneseFontSize", &T::japaneseFontSize)
        .field("japaneseLineSpacing", &T::japaneseLineSpacing)
        .field("targetFont_Korean", &T::targetFont_Korean)
        .field("koreanText", &T::koreanText)
        .field("adjustKoreanTextFormat", &T::adjustKoreanTextFormat)
        .field("koreanResizeTextMinSize", &T::koreanResizeTextMinSize)
        .field("koreanResizeTextMaxSize", &T::koreanResizeTextMaxSize)
        .field("koreanFontSize", &T::koreanFontSize)
        .field("koreanLineSpacing", &T::koreanLineSpacing)
        .field("frenchText", &T::frenchText);
    t.method("TextSwitch", &T::TextSwitch);
}

// ---- SpriteLanguage -------------------------------------------------------------------------------------

void SpriteLanguage::SpriteSwitch() {
    switch (static_cast<int>(language())) {
        case static_cast<int>(Language::SimplifiedChinese):
            LanguageSwitcherSwitch(simplifiedChinese);
            break;
        case static_cast<int>(Language::English):
            LanguageSwitcherSwitch(english);
            break;
        case static_cast<int>(Language::Japanese):
            LanguageSwitcherSwitch(japanese);
            break;
        case static_cast<int>(Language::Korean):
            LanguageSwitcherSwitch(korean);
            break;
        case static_cast<int>(Language::French):
            LanguageSwitcherSwitch(french);
            break;
        default:
            break;  // traditional Chinese is the scene as authored
    }
}

// Entries whose target is missing are skipped. The replacement itself is not tested, so an entry
// with no sprite set hands its target the empty one.
void SpriteLanguage::LanguageSwitcherSwitch(const LanguageSwitcher& switcher) {
    for (auto& s : switcher.switchSpirteRenderers)
        if (s.spriteRenderers) s.spriteRenderers->sprite = s.switchedSprite;
    for (auto& s : switcher.switchAnimators)
        if (s.anim) s.anim->setController(s.animController);
    for (auto& s : switcher.switchImages)
        if (s.images) s.images->sprite = s.switchedSprite;
}

void SpriteLanguage::reflect(engine::TypeBuilder<SpriteLanguage>& t) {
    t.field("simplifiedChinese", &SpriteLanguage::simplifiedChinese)
        .field("english", &SpriteLanguage::english)
        .field("japanese", &SpriteLanguage::japanese)
        .field("korean", &SpriteLanguage::korean)
        .field("french", &SpriteLanguage::french);
    t.method("SpriteSwitch", &SpriteLanguage::SpriteSwitch);
}

// ---- NonBreakingSpaceText -------------------------------------------------------------------------------

namespace {
// In these two languages lines may wrap between words, so their spaces are left alone.
bool breaksAtSpaces(Language l) {
    return l == Language::English || l == Language::French;
}
}  // namespace

engine::Text* NonBreakingSpaceText::text() {
    return _text.get();
}

void NonBreakingSpaceText::start() {
    if (breaksAtSpaces(LanguageManager::language())) return;
    if (engine::Text* t = text()) {
        // The listener holds this component's pointer, so onDestroy has to remove it. The direct
        // call afterwards handles the text that is already on the label.
        listener_ = t->addRebuildListener([this] { OnTextChange(); });
        OnTextChange();
    }
}

void NonBreakingSpaceText::onDestroy() {
    // -1 means no listener was added, as happens in English and French. The label is looked up
    // again because it may already be gone.
    if (listener_ >= 0 && text()) text()->removeRebuildListener(listener_);
    listener_ = -1;
}

void NonBreakingSpaceText::OnTextChange() {
    engine::Text* t = text();
    // This check also ends the cycle: setText may cause another rebuild, and by then no plain
    // space is left, so the second call stops here.
    if (!t || t->text().find(' ') == std::string::npos) return;
    t->setText(replaceAll(t->text(), " ", no_breaking_space));
}

// ---- CrossPlatformMultilingualTextFormat ----------------------------------------------------------------

engine::Text* CrossPlatformMultilingualTextFormat::Text() {
    return _text.get();
}

// The format comes first because the correction adds to the font size; in the other order a size
// from the setting would overwrite the bias.
void CrossPlatformMultilingualTextFormat::SwitchTextFormat(Language language) {
    if (const TextFormatSetting* setting = standalone.of(static_cast<int>(language))) SetTextFormat(*setting);
    SetAspectRatioFontSizeCorrection(language);
}

void CrossPlatformMultilingualTextFormat::SetTextFormat(const TextFormatSetting& setting) {
    engine::Text* t = Text();
    if (!t) return;
    if (setting.font) t->font = setting.font;
    if (setting.fontSize != 0) t->fontSize = setting.fontSize;
    if (setting.lineSpacing != 0) t->lineSpacing = setting.lineSpacing;
    if (setting.resizeTextMinSize != 0) t->resizeTextMinSize = setting.resizeTextMinSize;
    if (setting.resizeTextMaxSize != 0) t->resizeTextMaxSize = setting.resizeTextMaxSize;
    t->markDirty();
}

void CrossPlatformMultilingualTextFormat::SetAspectRatioFontSizeCorrection(Language language) {
    auto* correction = getComponent<AspectRatioMultilingualTextSizeCorrection>();
    const engine::Curve* curve = correction ? correction->of(static_cast<int>(language)) : nullptr;
    engine::Text* t = Text();
    // The height check keeps the ratio below from dividing by zero.
    if (!curve || !t || engine::Screen::height() == 0) return;
    float ratio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // The curve gives points to add, not a factor. At 1920 by 1080 the ratio is about 1.78; if the
    // curve gives -1.6 there, it rounds to -2 and a size of 40 becomes 38.
    t->fontSize += static_cast<int>(std::nearbyint(curve->evaluate(ratio)));
    t->markDirty();
}

void CrossPlatformMultilingualTextFormat::reflect(
    engine::TypeBuilder<CrossPlatformMultilingualTextFormat>& t) {
    t.field("standalone", &CrossPlatformMultilingualTextFormat::standalone)
        .field("mobile", &CrossPlatformMultilingualTextFormat::mobile)
        .field("console", &CrossPlatformMultilingualTextFormat::console);
}

engine::WorldText* CrossPlatformMultilingualTextFormat_TextMesh::TextMesh() {
    return _textMesh.get();
}

// Unlike the UI version, this copies the setting as a whole, zeros and an empty font included, and
// applies no aspect ratio correction. A language without a setting leaves the mesh unchanged.
void CrossPlatformMultilingualTextFormat_TextMesh::SwitchTextFormat(Language language) {
    const TextFormatSetting* setting = standalone.of(static_cast<int>(language));
    engine::WorldText* mesh = TextMesh();
    if (!setting || !mesh) return;
    mesh->font = setting->font;
    mesh->fontSize = setting->fontSize;
    mesh->lineSpacing = setting->lineSpacing;
}

void CrossPlatformMultilingualTextFormat_TextMesh::reflect(
    engine::TypeBuilder<CrossPlatformMultilingualTextFormat_TextMesh>& t) {
    t.field("standalone", &CrossPlatformMultilingualTextFormat_TextMesh::standalone)
        .field("mobile", &CrossPlatformMultilingualTextFormat_TextMesh::mobile)
        .field("console", &CrossPlatformMultilingualTextFormat_TextMesh::console);
}

const engine::Curve* AspectRatioMultilingualTextSizeCorrection::of(int language) const {
    // The order must match the numbers of the Language enum: index 2 is English because
    // Language::English is 2. A number outside 0 to 5 gives nullptr, which the caller takes as no
    // correction.
    const engine::Curve* curves[] = {&sizeBias_TraditionalChinese,
                                     &sizeBias_SimplifiedChinese,
                                     &sizeBias_English,
                                     &sizeBias_Japanese,
                                     &sizeBias_Korean,
                                     &sizeBias_French};
    return language >= 0 && language < 6 ? curves[language] : nullptr;
}

void AspectRatioMultilingualTextSizeCorrection::reflect(
    engine::TypeBuilder<AspectRatioMultilingualTextSizeCorrection>& t) {
    using T = AspectRatioMultilingualTextSizeCorrection;
    t.field("sizeBias_TraditionalChinese", &T::sizeBias_TraditionalChinese)
        .field("sizeBias_SimplifiedChinese", &T::sizeBias_SimplifiedChinese)
        .field("sizeBias_English", &T::sizeBias_English)
        .field("sizeBias_Japanese", &T::sizeBias_Japanese)
        .field("sizeBias_Korean", &T::sizeBias_Korean)
        .field("sizeBias_French", &T::sizeBias_French);
}

ENGINE_REGISTER_COMPONENT(TextLanguage)
ENGINE_REGISTER_COMPONENT(SpriteLanguage)
ENGINE_REGISTER_COMPONENT(NonBreakingSpaceText)
ENGINE_REGISTER_COMPONENT(CrossPlatformMultilingualTextFormat)
ENGINE_REGISTER_COMPONENT(CrossPlatformMultilingualTextFormat_TextMesh)
ENGINE_REGISTER_COMPONENT(AspectRatioMultilingualTextSizeCorrection)
