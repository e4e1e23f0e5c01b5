// One page tab of the journal.
#include "game/foundation/journal/note_list.h"

// Takes the tab's own rectangle on waking, and fills the image and its rectangle from the first
// child where they are still unset; without a child those two stay as they were.
void NoteList::awake() {
    SelfRectTransform = &engine::RectTransform::of(gameObject());
    if (transform().childCount() > 0) {
        engine::GameObject& tab = transform().child(0)->gameObject();
        if (!rectTransform) rectTransform = &engine::RectTransform::of(tab);
        if (!image) image = tab.getComponent<engine::Image>();
    }
}

void NoteList::reflect(engine::TypeBuilder<NoteList>& t) {
    t.field("noteSpriteR", &NoteList::noteSpriteR);
    t.field("noteSpriteL", &NoteList::noteSpriteL);
    t.field("rectTransform", &NoteList::rectTransform);
    t.field("image", &NoteList::image);
}

ENGINE_REGISTER_COMPONENT(NoteList)
