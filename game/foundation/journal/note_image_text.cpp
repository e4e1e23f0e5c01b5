// The journal's pages: showing an entry, turning between entries, collecting and the collect-all achievement.
#include "game/foundation/journal/note_image_text.h"

#include "engine/animation/animator.h"
#include "engine/core/trace.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/journal/note_dia.h"
#include "game/foundation/journal/note_image.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"

// Runs the journal book: it maps a page and a position on it to one of 24 entries, shows that
// entry, and steps forward and back through the book. nowPage, detalPage and isSecondPage hold the
// reading position, and a turn settles isSecondPage before imageChange redraws, because the
// entries read it while filling their texts. Collecting marks entries as found and queues their
// numbers in the saved newObjList, which turning to them empties again. The entry handles are
// gathered in start, so collecting and showing find nothing before that.
void engine::FieldTraits<std::vector<bool>>::read(std::vector<bool>& out, const Value& v, FieldContext& ctx) {
    if (!v.isArray()) detail::badField("an array", v);
    // The flags are built aside and moved into out at the end, so a bad element throws and leaves
    // out as it was.
    std::vector<bool> flags(v.asArray().size());
    for (size_t i = 0; i < flags.size(); ++i) {
        // A vector<bool> packs its elements and cannot hand out a bool&, so each one is read into
        // a local first.
        bool flag = false;
        try {
            FieldTraits<bool>::read(flag, v.asArray()[i], ctx);
        } catch (const FieldError& e) {
            throw FieldError("element " + std::to_string(i) + ": " + e.what());
        }
        flags[i] = flag;
    }
    out = std::move(flags);
}

// The position in this list is the entry number: each row of six covers two pages, and index 11 is
// the third entry of page 4.
const std::vector<std::string> NoteImageText::kEntryKeys = {
    "百年不輟(一)", "百年不輟(二)", "百年不輟(三)", "星火不熄(一)", "星火不熄(二)", "星火不熄(三)",
    "弄巧成拙(一)", "弄巧成拙(二)", "弄巧成拙(三)", "大奸似忠(一)", "大奸似忠(二)", "大奸似忠(三)",
    "不教而殺(一)", "不教而殺(二)", "不教而殺(三)", "霸者正義(一)", "霸者正義(二)", "霸者正義(三)",
    "眼盲心直(一)", "眼盲心直(二)", "眼盲心直(三)", "血色春夢(一)", "血色春夢(二)", "血色春夢(三)",
};

namespace {
const engine::TraceEvent kEntryCollected{"journal", {"entry"}};

std::vector<bool> flagsAt(std::initializer_list<int> entries) {
    std::vector<bool> flags(NoteImageText::kEntries, false);
    for (int e : entries) flags[e] = true;
    return flags;
}

// Pages count from 1 and positions from 0, so page 4, position 2 gives 3 * 3 + 2 = 11. Position -1
// gives the last entry of the page before.
int entryOf(int page, int detal) {
    return (page - 1) * 3 + detal;
}
}  // namespace

// These are the built-in tables, one flag per entry. The same fields are registered in reflect,
// and a list read there replaces the whole table at whatever length it has, so users of the flags
// check the size.
NoteImageText::NoteImageText()
    : haveTwoPage_English(flagsAt({1, 11})),
      haveTwoPage_Jp(flagsAt({1, 2, 3, 9, 10, 11, 20})),
      haveTwoPage_Korean(flagsAt({1, 2, 3, 11, 20})),
      haveTwoPage_French(flagsAt({1, 3, 10, 11})) {}

engine::Handle<NoteImageText> NoteImageText::instance() {
    static engine::SceneInstance<NoteImageText> lookup;
    return lookup.get();
}

NoteButton* NoteImageText::noteButton() {
    return NoteButton::current();
}

void NoteImageText::start() {
    for (int p = 0; p < static_cast<int>(imagePage.size()) && p < kPages; ++p) {
        if (!imagePage[p]) continue;
        engine::Transform& page = imagePage[p]->transform();
        // The first three children of a page are taken as its entries, so their order in the scene
        // decides their numbers. Whatever is missing leaves its handle empty, which the other
        // methods test for.
        for (int k = 0; k < 3 && k < page.childCount(); ++k)
            noteImage[p * 3 + k] = page.child(k)->gameObject().getComponent<NoteImage>();
    }
}

void NoteImageText::GetObject(const std::string& ObjName) {
    collect(ObjName, true);
    CheckNoteCollections();
}

void NoteImageText::GetObject_Test(const std::string& ObjName) {
    collect(ObjName, false);
}

// The loop runs on after a match, so entries that share a key are all collected. An unknown key
// changes nothing.
void NoteImageText::collect(const std::string& key, bool save) {
    for (int e = 0; e < kEntries; ++e) {
        NoteImage* entry = noteImage[e].get();
        if (!entry || entry->objTitleS != key) continue;
        kEntryCollected.emit(key);
        if (save)
            entry->GetItem();
        else
            entry->GetItem_Test();
        if (NoteButton* button = noteButton(); button && button->anim()) {
            button->anim()->setFloat("HaveNewObj", 1);
            button->anim()->play("Normal", 0, 0);
        }
        DataManager::playData.newObjList.Add(e);
        // GetItem saved before this entry joined newObjList, so a second save is needed to keep
        // its unviewed mark.
        if (save) DataManager::SaveData();
    }
}

void NoteImageText::CheckNoteCollections() {
    // One missing or unfound entry is enough to stop, so the report needs all 24 handles filled
    // and found.
    for (auto& entry : noteImage)
        if (!entry || !entry->findObj) return;
    AchievementController::ReportAchievement("Tessaloom.CollectAll_NoteObjects", 100);
}

void NoteImageText::imageChange(int page, int dPage) {
    if (page < 1 || page > kPages || dPage < 0 || dPage > 2) return;  // no such entry: keep the one shown
    nowPage = page;
    detalPage = dPage;
    for (int p = 0; p < static_cast<int>(imagePage.size()); ++p)
        if (imagePage[p]) imagePage[p]->alpha = p == nowPage - 1 ? 1.0f : 0.0f;
    // The three entries of the new page are hidden and emptied first and the shown one is filled
    // last, so its text is the one that remains even if entries share labels.
    for (int k = 0; k < 3; ++k) {
        if (NoteImage* entry = noteImage[entryOf(nowPage, k)].get()) {
            if (entry->canvasGroup) entry->canvasGroup->alpha = 0;
            entry->TextOpen();
        }
    }
    if (NoteImage* shown = noteImage[entryOf(nowPage, detalPage)].get()) {
        if (shown->canvasGroup) shown->canvasGroup->alpha = 1;
        shown->TextOpen();
    }
}

// Input is switched together with the alpha, so a hidden arrow neither reacts nor blocks what lies
// under it.
void NoteImageText::showArrow(engine::CanvasGroup* arrow, bool shown) {
    if (!arrow) return;
    arrow->alpha = shown ? 1.0f : 0.0f;
    arrow->interactable = shown;
    arrow->blocksRaycasts = shown;
}

const std::vector<bool>* NoteImageText::twoPageFlags() const {
    switch (LanguageManager::language()) {
        case Language::English:
            return &haveTwoPage_English;
        case Language::Japanese:
            return &haveTwoPage_Jp;
        case Language::Korean:
            return &haveTwoPage_Korean;
        case Language::French:
            return &haveTwoPage_French;
        default:
            return nullptr;
    }
}

// An entry with two halves takes two steps. With the built-in English flags, the first call on
// page 1, position 1 only sets isSecondPage; the next clears it and moves to position 2. The
// position may reach 3, which detalDown turns into the next page.
void NoteImageText::TwoPage_TurnToNextPage(const std::vector<bool>& haveTwoPage) {
    int e = entryOf(nowPage, detalPage);
    bool hasSecond = e >= 0 && e < static_cast<int>(haveTwoPage.size()) && haveTwoPage[e];
    if (hasSecond && !isSecondPage) {
        isSecondPage = true;
    } else {
        isSecondPage = false;
        detalPage += 1;
    }
}

// Going back mirrors going forward: a second half returns to its first, and stepping onto an entry
// with two halves opens its second. With the built-in Japanese flags, page 5, position 0 becomes
// -1, which is entry 11, so page 4 opens on that entry's second half.
void NoteImageText::TwoPage_TurnToPreviousPage(const std::vector<bool>& haveTwoPage) {
    if (isSecondPage) {
        isSecondPage = false;
        return;
    }
    detalPage -= 1;
    int e = entryOf(nowPage, detalPage);  // on the previous page's last entry when detalPage is -1
    if (e >= 0 && e < static_cast<int>(haveTwoPage.size()) && haveTwoPage[e]) isSecondPage = true;
}

void NoteImageText::detalUp() {
    // The arrow is hidden on the first entry; a call from elsewhere must not leave the book.
    if (nowPage <= 1 && detalPage <= 0 && !isSecondPage) return;
    // Languages without a flag table move by whole entries.
    if (const std::vector<bool>* flags = twoPageFlags())
        TwoPage_TurnToPreviousPage(*flags);
    else
        detalPage -= 1;
    if (detalPage >= 0) {
        imageChange(nowPage, detalPage);
        showArrow(UpButton, true);
        showArrow(DownButton, true);
        if (nowPage == 1 && detalPage == 0) {
            imageChange(1, 0);
            showArrow(UpButton, false);
        }
    } else {
        // Position -1 means the page before, opened at its third entry.
        imageChange(nowPage - 1, 2);
        showArrow(UpButton, true);
        showArrow(DownButton, true);
    }
    checkNewEntry();
    fixPage();
}

void NoteImageText::detalDown() {
    // Likewise past the last entry, unless it still has its second page to show.
    int last = kEntries - 1;
    const std::vector<bool>* flags = twoPageFlags();
    // The last entry is number 23, at page 8, position 2. Only a table that flags it allows one
    // more step there, and that step changes the half, not the position.
    bool lastHasSecond = flags && static_cast<int>(flags->size()) > last && (*flags)[last] && !isSecondPage;
    if (nowPage >= kPages && detalPage >= 2 && !lastHasSecond) return;
    if (flags)
        TwoPage_TurnToNextPage(*flags);
    else
        detalPage += 1;
    if (detalPage <= 2) {
        showArrow(UpButton, true);
        showArrow(DownButton, true);
        imageChange(nowPage, detalPage);
    } else {
        // Position 3 means the first entry of the next page. The check at the top has already
        // stopped a step past page 8.
        imageChange(nowPage + 1, 0);
        showArrow(UpButton, true);
        showArrow(DownButton, true);
    }
    if (nowPage >= kPages && detalPage == 2) {
        nowPage = kPages;
        showArrow(DownButton, false);
    }
    checkNewEntry();
    fixPage();
}

// Relies on imageChange having stored the new position. If that entry is still unviewed, it
// triggers the book's animation, takes the number off the list and saves; when the list becomes
// empty, the journal button is told with 0.
void NoteImageText::checkNewEntry() {
    int e = entryOf(nowPage, detalPage);
    auto& unviewed = DataManager::playData.newObjList;
    if (!unviewed.Contains(e)) return;
    engine::Transform* holder = transform().parent();
    if (holder)
        if (auto* book = holder->gameObject().getComponent<engine::Animator>()) book->setTrigger("Bring");
    unviewed.Remove(e);
    DataManager::SaveData();
    if (unviewed.Count() == 0)
        if (NoteButton* button = noteButton()) button->ChangeAnimFloat(0);
}

// Redraws the book at the position it was left on. Both arrows are turned on first, then the one
// that would lead out of the book is turned off.
void NoteImageText::NoteButtonClickFix() {
    imageChange(nowPage, detalPage);
    showArrow(UpButton, true);
    showArrow(DownButton, true);
    if (nowPage == 1 && detalPage == 0) showArrow(UpButton, false);
    if (nowPage >= kPages && detalPage == 2) {
        nowPage = kPages;
        showArrow(DownButton, false);
    }
    fixPage();
}

// Needs the final position, so it comes last in each turn; without ND the tabs are left alone.
void NoteImageText::fixPage() {
    if (ND) ND->placeTabsFor(nowPage, detalPage);
}

void NoteImageText::reflect(engine::TypeBuilder<NoteImageText>& t) {
    t.field("imagePage", &NoteImageText::imagePage);
    t.field("haveTwoPage_English", &NoteImageText::haveTwoPage_English);
    t.field("haveTwoPage_Jp", &NoteImageText::haveTwoPage_Jp);
    t.field("haveTwoPage_Korean", &NoteImageText::haveTwoPage_Korean);
    t.field("haveTwoPage_French", &NoteImageText::haveTwoPage_French);
    t.field("DownButton", &NoteImageText::DownButton);
    t.field("UpButton", &NoteImageText::UpButton);
    t.field("ND", &NoteImageText::ND);
    t.method("detalUp", &NoteImageText::detalUp);
    t.method("detalDown", &NoteImageText::detalDown);
    t.method("GetObject", &NoteImageText::GetObject);
}

ENGINE_REGISTER_COMPONENT(NoteImageText)
