// NoteDia: the journal's page tabs. The tabs of the pages before the selected one sit on the left holder,
// the others on the right one, as in a book with its page markers.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"

class NoteList;
class NoteImageText;

class NoteDia : public engine::Component {
  public:
    int clickButtonPage = 1;
    std::vector<engine::Handle<NoteList>> pageButton;
    engine::Handle<engine::RectTransform> righetSide, leftSide;
    std::vector<engine::SpriteRef> selectPic;
    std::vector<engine::Handle<engine::CanvasGroup>> NoteListCanvasGroup;
    // Each tab image's position on the left holder; on the right one, where it was authored.
    std::vector<engine::Vec2> LeftTransform;
    std::vector<engine::Vec2> localTransform;
    engine::Handle<NoteImageText> NIT;

    // Bound to each tab with its page number (1..8).
    void NoteButton(int buttonInt);
    void ResetPageButton();
    void ButtonCount();
    void spriteChange();
    void imageOpen(int clickNumber);
    // Places the tabs for the entry shown after a turn from entry to entry.
    void placeTabsFor(int page, int detal);

    void start() override;
    static void reflect(engine::TypeBuilder<NoteDia>& t);

  private:
    void moveTab(int tab, bool right);
};
