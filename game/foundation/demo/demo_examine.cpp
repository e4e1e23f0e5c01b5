// The demo scenes' examined object.
#include "game/foundation/demo/demo_examine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/text/text_tables.h"

namespace {
// Lets a pressed object speak its dialogue and then, if its entry is missing from the saved note
// list, offer it through a question. A press starts one routine that drives the shared GameMain
// hub and follows it by polling flags. The object's own busy flag spans the whole exchange, while
// the hub's flag keeps presses out during other dialogue.
bool collected(const std::string& entry) {
    const auto& items = DataManager::playData.NoteItemList;
    return std::any_of(items.begin(), items.end(),
                       [&](const NoteItem& item) { return item.isFind && item.ItemName == entry; });
}
}  // namespace

void DemoExamine::onMouseDown() {
    engine::Handle<GameMain> hub = GameMain::instance();
    if (busy_ || !hub || hub->charting) return;
    startRoutine(Examine());
}

// Checks once per physics step, as the story scenes' scripts do.
engine::Routine DemoExamine::Examine() {
    busy_ = true;
    engine::Handle<GameMain> hub = GameMain::instance();
    hub->ObjDialogSet(dialogue);
    auto waiting = [hub] { return hub && !hub->charting; };
    auto talking = [hub] { return hub && hub->charting; };
    // The dialogue may not have raised its flag yet. Without this first wait the second could pass
    // at once, and the question would come up before the dialogue had been heard.
    co_await engine::physicsStepsWhile(waiting);
    co_await engine::physicsStepsWhile(talking);
    // Checked after the dialogue rather than at the press, so an entry collected in the meantime
    // is not offered again.
    if (hub && !collected(entry)) {
        hub->systemDialogSet(question);
        // The question is followed through the flowchart's own "Charting" variable, not the hub's
        // flag, with the same wait for its start and then its end.
        engine::Handle<engine::Flowchart> chart = hub->flowchartTest;
        auto unasked = [chart] { return chart && !chart->getBooleanVariable("Charting"); };
        auto asking = [chart] { return chart && chart->getBooleanVariable("Charting"); };
        co_await engine::physicsStepsWhile(unasked);
        co_await engine::physicsStepsWhile(asking);
        if (chart && chart->getBooleanVariable("SystemBool")) {
            if (engine::Handle<ObjGetDia> popup = ObjGetDia::instance()) popup->toDo(entry);
            // A missing popup is passed over and the entry is still collected; a missing journal
            // is logged, since nothing can be collected without it.
            if (engine::Handle<NoteImageText> journal = NoteImageText::instance())
                journal->GetObject(entry);
            else
                engine::log::error("DemoExamine on {0}: no journal to collect \"{1}\" into", name(), entry);
        }
    }
    busy_ = false;
}

void DemoExamine::reflect(engine::TypeBuilder<DemoExamine>& t) {
    t.field("dialogue", &DemoExamine::dialogue).names(engine::NameKind::Key, StoryDialogue::kPath);
    t.field("question", &DemoExamine::question).names(engine::NameKind::Key, DialogueOption::kPath);
    t.field("entry", &DemoExamine::entry).names(engine::NameKind::Key, NoteAndObjects::kPath);
}

ENGINE_REGISTER_COMPONENT(DemoExamine)
