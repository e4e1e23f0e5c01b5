// The journal's page tabs: which holder each tab sits on, its look, and the page panels.
#include "game/foundation/journal/note_dia.h"

#include <algorithm>

#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/journal/note_list.h"

// Lays out the tabs around the chosen page and shows that page's panel. NoteButton clamps the page
// and passes on to ButtonCount, which moves the tabs, redraws them, reveals the panel and has NIT
// show the first entry; placeTabsFor is the lighter path, touching only the tabs. Pages count from
// 1 and the vectors from 0, so page p sits at index p - 1. start() must run before any tab is
// moved, since it records the authored positions that tabs take again on the right holder.
void NoteDia::start() {
    localTransform.assign(pageButton.size(), {});
    for (size_t t = 0; t < pageButton.size(); ++t)
        if (pageButton[t] && pageButton[t]->rectTransform)
            localTransform[t] = pageButton[t]->rectTransform->anchoredPosition;
}

void NoteDia::moveTab(int tab, bool right) {
    if (tab < 0 || tab >= static_cast<int>(pageButton.size()) || !pageButton[tab]) return;
    engine::RectTransform* holder = right ? righetSide.get() : leftSide.get();
    if (!holder) return;
    NoteList& list = *pageButton[tab];
    list.transform().setParent(&holder->transform(), false);
    // Callers move all tabs in ascending order, so each holder ends up with its tabs in page
    // order, whatever the order was before.
    list.transform().setAsLastSibling();
    const std::vector<engine::Vec2>& points = right ? localTransform : LeftTransform;
    if (list.rectTransform && tab < static_cast<int>(points.size()))
        list.rectTransform->anchoredPosition = points[tab];
}

void NoteDia::NoteButton(int buttonInt) {
    if (NIT) NIT->isSecondPage = false;
    clickButtonPage = std::clamp(buttonInt, 1, NoteImageText::kPages);
    ButtonCount();
}

void NoteDia::ButtonCount() {
    int p = clickButtonPage;
    // For page 3, tabs 0 and 1 go left and tab 2, the chosen one, leads those on the right.
    for (int t = 0; t < static_cast<int>(pageButton.size()); ++t) moveTab(t, t >= p - 1);
    spriteChange();
    // Must follow spriteChange, which gives every tab its plain sprite and would wipe the selected
    // picture.
    if (p - 1 < static_cast<int>(pageButton.size()) && pageButton[p - 1] && pageButton[p - 1]->image &&
        p - 1 < static_cast<int>(selectPic.size()))
        pageButton[p - 1]->image->sprite = selectPic[p - 1];
    imageOpen(p);
    if (NIT) {
        NIT->imageChange(p, 0);
        for (engine::CanvasGroup* arrow : {NIT->UpButton.get(), NIT->DownButton.get()}) {
            if (!arrow) continue;
            // Only page 1 hides the up arrow, since its first entry has nothing before it.
            bool shown = arrow != NIT->UpButton.get() || p != 1;
            arrow->alpha = shown ? 1.0f : 0.0f;
            arrow->interactable = shown;
            arrow->blocksRaycasts = shown;
        }
    }
    ResetPageButton();
}

void NoteDia::spriteChange() {
    for (auto& tab : pageButton) {
        if (!tab || !tab->image) continue;
        // The side is read from the tab's actual parent, so the tabs have to be moved before this
        // runs.
        bool right = righetSide && tab->transform().parent() == &righetSide->transform();
        tab->image->sprite = right ? tab->noteSpriteR : tab->noteSpriteL;
    }
}

void NoteDia::ResetPageButton() {
    for (auto& tab : pageButton)
        if (tab) tab->transform().setLocalScale({1, 1, 1});
}

void NoteDia::imageOpen(int) {
    // The page comes from clickButtonPage, not from the argument, so that member has to be set
    // first, as NoteButton does.
    for (int i = 0; i < static_cast<int>(NoteListCanvasGroup.size()); ++i)
        if (NoteListCanvasGroup[i]) NoteListCanvasGroup[i]->alpha = i == clickButtonPage - 1 ? 1.0f : 0.0f;
}

void NoteDia::placeTabsFor(int page, int detal) {
    int tabs = static_cast<int>(pageButton.size());
    if (detal == 1 || detal == 2) {
        // Past the page's first entry the current page's tab joins the left holder too.
        for (int t = 0; t < tabs; ++t) moveTab(t, t >= page);
        spriteChange();
    } else if (detal == 0) {
        // Back on the first entry, the page's own tab returns to the right holder: for page 3 tabs
        // 0 and 1 are left, where entries 1 and 2 also put tab 2 there.
        for (int t = 0; t < tabs; ++t) moveTab(t, t >= page - 1);
        if (page >= 1 && page - 1 < tabs && pageButton[page - 1] && pageButton[page - 1]->image &&
            page - 1 < static_cast<int>(selectPic.size()))
            pageButton[page - 1]->image->sprite = selectPic[page - 1];
    }
}

void NoteDia::reflect(engine::TypeBuilder<NoteDia>& t) {
    t.field("pageButton", &NoteDia::pageButton);
    t.field("righetSide", &NoteDia::righetSide);
    t.field("leftSide", &NoteDia::leftSide);
    t.field("selectPic", &NoteDia::selectPic);
    t.field("NoteListCanvasGroup", &NoteDia::NoteListCanvasGroup);
    t.field("LeftTransform", &NoteDia::LeftTransform);
    t.field("NIT", &NoteDia::NIT);
    t.method("NoteButton", &NoteDia::NoteButton);
    t.method("ResetPageButton", &NoteDia::ResetPageButton);
    t.method("imageOpen", &NoteDia::imageOpen);
}

ENGINE_REGISTER_COMPONENT(NoteDia)
