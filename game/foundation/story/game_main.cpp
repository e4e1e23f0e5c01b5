// The dialogue hub's text lookups.
#include "game/foundation/story/game_main.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/foundation/story/text_tables.h"

namespace {
engine::Handle<GameMain> s_Instance;
}

GameMain* GameMain::instance() {
    if (!s_Instance) {
        s_Instance = engine::Engine::current().findObjectOfType<GameMain>();
        if (!s_Instance)
            engine::log::info("Could not locate a GridManager object. \n You have to have exactly one GridManager in the scene.");
    }
    return s_Instance.get();
}

std::string GameMain::GetObjDialog(const std::string& dialogName) {
    return textTable<StoryDialogue>()->GetDataContent(dialogName);
}

std::string GameMain::ObjGetDialogSet(const std::string& objGet) {
    return textTable<NoteAndObjects>()->GetDataContent_ObjGet(objGet);
}

std::string GameMain::NoteText(const std::string& levelGet) {
    return textTable<NoteAndObjects>()->GetDataContent_NoteScript(levelGet);
}

std::string GameMain::NoteTitleTanslation(const std::string& levelGet) {
    return textTable<NoteAndObjects>()->GetDataContent_NoteTitle(levelGet);
}

void GameMain::reflect(engine::TypeBuilder<GameMain>&) {}

ENGINE_REGISTER_COMPONENT(GameMain)
