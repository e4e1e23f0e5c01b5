// The object-obtained popup.
#include "game/foundation/popup/obj_get_dia.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "game/foundation/language/language.h"
#include "game/foundation/text/text_tables.h"
#include "game/foundation/util/scene_lookup.h"

namespace {
const engine::TraceEvent kPopupShown{"popup", {"entry", "text"}};
}

engine::Handle<ObjGetDia> ObjGetDia::instance() {
    static engine::SceneInstance<ObjGetDia> lookup;
    return lookup.getOrSay(kNoGridManager);
}

// Walks the hierarchy afresh on each call; a missing level or label gives nullptr, which both
// callers test.
engine::Text* ObjGetDia::popupText() const {
    if (transform().childCount() == 0) return nullptr;
    engine::Transform& shown = *transform().child(0);
    if (shown.childCount() == 0) return nullptr;
    return shown.child(0)->gameObject().getComponent<engine::Text>();
}

void ObjGetDia::start() {
    if (transform().childCount() > 0)
        get_Anim = transform().child(0)->gameObject().getComponent<engine::Animator>();
    LanguageSetting();
}

void ObjGetDia::LanguageSetting() {
    engine::Text* text = popupText();
    if (!text) return;
    switch (LanguageManager::language()) {
        case Language::English:
        case Language::French:
            text->font = engine::Font::get("Font/Baskervald-Std/BaskervaldADFStd");
            text->fontSize = 40;
            break;
        case Language::Japanese:
            text->fontSize = 40;
            break;
        case Language::Korean:
            text->font = engine::Font::get("Arial.ttf");
            text->fontSize = 40;
            break;
        // Other languages keep the authored font and size, so nothing needs marking dirty.
        // Japanese changes only the size.
        default:
            return;
    }
    text->markDirty();
}

void ObjGetDia::toDo(std::string LV) {
    // The key must be stored before the next line moves LV away.
    ObjDiaLV = LV;
    GetObjDialog(std::move(LV));
}

void ObjGetDia::GetObjDialog(std::string objName) {
    // Straight from the journal table: the popup also shows in scenes without a dialogue hub.
    ObjDia = textTable<NoteAndObjects>()->GetDataContent_ObjGet(objName);
    if (engine::Text* text = popupText()) text->setText(ObjDia);
    if (get_Anim) get_Anim->setTrigger("Get");
    kPopupShown.emit(objName, ObjDia);
}

void ObjGetDia::reflect(engine::TypeBuilder<ObjGetDia>& t) {
    t.method("toDo", &ObjGetDia::toDo);
    t.method("GetObjDialog", &ObjGetDia::GetObjDialog);
    t.method("LanguageSetting", &ObjGetDia::LanguageSetting);
}

ENGINE_REGISTER_COMPONENT(ObjGetDia)
