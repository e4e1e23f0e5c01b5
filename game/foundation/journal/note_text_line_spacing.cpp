// Line spacing of a journal text by display height, and the journal's marker component.
#include "game/foundation/journal/note_text_line_spacing.h"

#include "engine/render/screen.h"
#include "game/foundation/language/language.h"

// Sets the line spacing of the sibling text once, at start, from a list keyed by exact display
// height. Both Chinese languages share one value and English has its own; another language or an
// unlisted height keeps the spacing the text already had.
engine::Text* NoteTextLineSpacingAdjustment::text() {
    return _text.get();
}

void NoteTextLineSpacingAdjustment::start() {
    if (lineSpacingAccrodingScreenHeight.empty() || !text()) return;
    int height = engine::Screen::height();
    Language language = LanguageManager::language();
    // The loop does not stop at a match, so with two entries for 1080 the later one wins.
    for (const auto& entry : lineSpacingAccrodingScreenHeight) {
        if (entry.screenHeight != height) continue;
        if (language == Language::TranditionalChinese || language == Language::SimplifiedChinese)
            text()->lineSpacing = entry.chineseLineSpacing;
        else if (language == Language::English)
            text()->lineSpacing = entry.englishLineSpacing;
        text()->markDirty();
    }
}

void NoteTextLineSpacingAdjustment::reflect(engine::TypeBuilder<NoteTextLineSpacingAdjustment>& t) {
    t.field("lineSpacingAccrodingScreenHeight",
            &NoteTextLineSpacingAdjustment::lineSpacingAccrodingScreenHeight);
}

ENGINE_REGISTER_COMPONENT(NoteTextLineSpacingAdjustment)
ENGINE_REGISTER_COMPONENT(noteImageList)
