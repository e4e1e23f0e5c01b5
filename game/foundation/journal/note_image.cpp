// One journal entry: its pictures, its texts, and collecting it into the progress record.
#include "game/foundation/journal/note_image.h"

#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/text/text_tables.h"

// Shows one journal entry as found or not found and fills its title and text labels. A find comes
// from the saved NoteItemList in start or from collecting during play, and both go through
// markFound, which sets findObj before it redraws. TextOpen also depends on the entry's alpha and
// the book's isSecondPage, so the book sets both before calling it. The book is looked up two
// levels above the entry.
void NoteImage::awake() {
    image = getComponent<engine::Image>();
    canvasGroup = getComponent<engine::CanvasGroup>();
    ImageOpen();
    engine::Transform* page = transform().parent();
    engine::Transform* book = page ? page->parent() : nullptr;
    if (book) NIT = book->gameObject().getComponent<NoteImageText>();
}

void NoteImage::start() {
    // ItemName is tested before it is dereferenced, so a saved item without a name is passed over.
    bool found = DataManager::playData.NoteItemList.Exists(
        [&](const NoteItem& item) { return item.isFind && item.ItemName && *item.ItemName == objTitleS; });
    if (found) markFound();
}

void NoteImage::ImageOpen() {
    if (image) image->sprite = objSprite[findObj ? 1 : 0];
}

void NoteImage::TextOpen() {
    if (!objTitle || !objDia) return;
    // The exact comparison with 1 works because imageChange writes exactly 0 or 1.
    if (canvasGroup && canvasGroup->alpha == 1 && findObj) {
        // Straight from the journal table: the menu's journal has no dialogue hub to ask.
        auto table = textTable<NoteAndObjects>();
        // The second half has its own script key, so entry "X" reads "X_2" there while its title
        // stays under "X".
        bool second = NIT && NIT->isSecondPage;
        objTitle->setText(table->GetDataContent_NoteTitle(objTitleS));
        objDia->setText(table->GetDataContent_NoteScript(second ? objTitleS + "_2" : objTitleS));
    } else {
        objTitle->setText("");
        objDia->setText("");
    }
}

void NoteImage::GetItem() {
    GetItem_Test();
    DataManager::SaveData();
}

void NoteImage::GetItem_Test() {
    DataManager::playData.NoteItemList.Add(NoteItem{objTitleS, true});
    markFound();
}

void NoteImage::markFound() {
    findObj = true;
    ImageOpen();
    TextOpen();
}

void NoteImage::reflect(engine::TypeBuilder<NoteImage>& t) {
    t.field("objSprite", &NoteImage::objSprite);
    t.field("objTitleS", &NoteImage::objTitleS).names(engine::NameKind::Key, NoteAndObjects::kPath);
    t.field("objTitle", &NoteImage::objTitle);
    t.field("objDia", &NoteImage::objDia);
    t.method("ImageOpen", &NoteImage::ImageOpen);
    t.method("TextOpen", &NoteImage::TextOpen);
}

ENGINE_REGISTER_COMPONENT(NoteImage)
