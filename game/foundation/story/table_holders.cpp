// Table holders and the world-text dialogue label.
#include "game/foundation/story/table_holders.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/text/world_text.h"
#include "game/foundation/story/game_main.h"

// Reads a table field from its resource path, gives the scene its interface table and fills
// world-text labels with dialogue text. A path is resolved to a CSV file, read and parsed, and a
// file that is not found or cannot be read throws a FieldError.
void engine::FieldTraits<std::shared_ptr<GoogleSheetExample>>::read(std::shared_ptr<GoogleSheetExample>& out,
                                                                    const Value& v, FieldContext&) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    if (!v.isString()) detail::badField("a table's resource path", v);
    auto file = Resources::findFile(v.asString(), {".csv"});
    if (!file) throw FieldError("no table \"" + v.asString() + "\"");
    auto text = readFile(*file);
    if (!text) throw FieldError("table \"" + file->string() + "\" cannot be read");
    out = parseTextTable<GoogleSheetExample>(*text, file->string());
}

std::shared_ptr<const ::UI> GoogleSheetData_UI::UI() {
    if (!_UI) _UI = textTable<::UI>();
    return _UI;
}

void GoogleSheetDataBridge_Example::reflect(engine::TypeBuilder<GoogleSheetDataBridge_Example>& t) {
    t.field("googleSheetExample", &GoogleSheetDataBridge_Example::googleSheetExample);
}

// The component is looked up on first use and kept. While none is found the handle stays empty, so
// the next call looks again.
engine::WorldText* GetExecelDialogue_TextMesh::TextMesh() {
    if (!_textMesh) _textMesh = getComponent<engine::WorldText>();
    return _textMesh.get();
}

// The text is fetched on enabling only, so a language change shows once the label is enabled
// again. Without a hub or a mesh, nothing is written.
void GetExecelDialogue_TextMesh::onEnable() {
    GameMain* hub = GameMain::instance();
    engine::WorldText* mesh = TextMesh();
    if (hub && mesh) mesh->text = hub->GetObjDialog(excelCommandName);
}

void GetExecelDialogue_TextMesh::reflect(engine::TypeBuilder<GetExecelDialogue_TextMesh>& t) {
    t.field("excelCommandName", &GetExecelDialogue_TextMesh::excelCommandName);
}

ENGINE_REGISTER_COMPONENT(GoogleSheetData_UI)
ENGINE_REGISTER_COMPONENT(GoogleSheetDataBridge_Example)
ENGINE_REGISTER_COMPONENT(GetExecelDialogue_TextMesh)
