// The world-text dialogue label.
#include "game/foundation/localised/get_execel_dialogue_text_mesh.h"

#include "game/foundation/story/game_main.h"
#include "game/foundation/text/text_tables.h"

// Asks the GameMain hub for the text of excelCommandName at each enabling and writes it to the
// sibling world text; if either the hub or the world text is absent, nothing is changed.
engine::WorldText* GetExecelDialogue_TextMesh::TextMesh() {
    return _textMesh.get();
}

void GetExecelDialogue_TextMesh::onEnable() {
    GameMain* hub = GameMain::instance();
    engine::WorldText* mesh = TextMesh();
    if (hub && mesh) mesh->text = hub->GetObjDialog(excelCommandName);
}

void GetExecelDialogue_TextMesh::reflect(engine::TypeBuilder<GetExecelDialogue_TextMesh>& t) {
    t.field("excelCommandName", &GetExecelDialogue_TextMesh::excelCommandName)
        .names(engine::NameKind::Key, StoryDialogue::kPath);
}

ENGINE_REGISTER_COMPONENT(GetExecelDialogue_TextMesh)
