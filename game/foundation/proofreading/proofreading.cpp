// The proofreading scenes' components. They poll the hub once per physics step rather than hooking it, so
// the hub behaves exactly as it does in the story scenes being proofread.
#include "game/foundation/proofreading/proofreading.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/localised/language_components.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/text/table_holders.h"
#include "game/foundation/text/text_tables.h"

// Feeds table rows to the same hub, popup and journal the game uses, reports those that fail and
// carries on. Each component writes its target language into the one shared settings record in
// awake, which has to come before its first table lookup. The story and question walks are
// routines that send a row, then suspend until the hub has started and finished it; the journal
// walk moves one entry per button press, and the interface list is built in a single pass.
void forceProofreadingLanguage(Language language) {
    DataManager::settingData.language = static_cast<int>(language);
}

void reportProofreadingError(const std::string& key, const std::string& error) {
    engine::log::error("該指令內文出錯 : {0} \n{1}", key, error);
}

namespace {
bool ignored(const std::vector<std::string>& ignoredCommands, const std::string& key) {
    return std::find(ignoredCommands.begin(), ignoredCommands.end(), key) != ignoredCommands.end();
}

void showKey(const engine::Handle<engine::Text>& text, const std::string& key) {
    if (text) text->setText(key);
}

// A missing hub counts as not charting, so it ends a wait for a dialogue to finish but prolongs a
// wait for one to start.
bool hubCharting() {
    GameMain* hub = GameMain::instance();
    return hub && hub->charting;
}

bool hubFlowchartCharting() {
    GameMain* hub = GameMain::instance();
    return hub && hub->flowchartTest && hub->flowchartTest->getBooleanVariable("Charting");
}
}  // namespace

// ---- Story dialogue
// -----------------------------------------------------------------------------------------

void StoryScriptTest_StoryDialogue::awake() {
    forceProofreadingLanguage(targetLanguage);
}

void StoryScriptTest_StoryDialogue::start() {
    startRoutine(readAll());
}

engine::Routine StoryScriptTest_StoryDialogue::readAll() {
    co_await engine::seconds(1);
    // The routine holds this pointer across its suspensions, which keeps the table alive while the
    // loop still refers to its rows.
    std::shared_ptr<const StoryDialogue> table = textTable<StoryDialogue>();
    for (const StoryDialogueData& row : table->dataArray) {
        showKey(currentCommandNameText, row.command);
        // The Traditional Chinese cell decides whatever the target language is: a row where it is
        // empty is skipped, and a row where only the translation is missing still goes to the hub.
        if (ignored(ignoredCommands, row.command) || row.traditionalchinese.empty()) continue;
        GameMain* hub = GameMain::instance();
        if (!hub) {
            reportProofreadingError(row.command, "the scene has no dialogue hub");
            continue;
        }
        // The hub would mend a broken cell into a plain line; the proofreader needs the fault itself, and
        // the next row at once.
        std::optional<std::string> error = hub->filter(hub->GetObjDialog(row.command));
        // An error from filter takes precedence. FlowchartText is read only when filter reports
        // none, so this check has to follow that call.
        if (!error && hub->FlowchartText.empty()) error = "no segment holds a portrait tag";
        if (error) {
            reportProofreadingError(row.command, *error);
            continue;
        }
        // The waits stay outside the try: after a throw, continue passes over them, so the routine
        // does not wait for a dialogue that failed to open.
        try {
            hub->ObjDialogSet(row.command);
        } catch (const std::exception& e) {
            reportProofreadingError(row.command, e.what());
            continue;
        }
        // Two waits are needed because charting may not be set yet when ObjDialogSet returns. If
        // it turns true at step 12 and false at step 300, the first wait ends at 12 and the second
        // at 300; the second alone could end at once and send the next row too early.
        co_await engine::physicsStepsWhile([] { return !hubCharting(); });
        co_await engine::physicsStepsWhile(hubCharting);
    }
}

void StoryScriptTest_StoryDialogue::update() {
    if (engine::Input::getButtonDown("Cancel")) autoReading = !autoReading;
    // Runs while readAll is suspended, asking for the next line on each update until charting
    // ends, which in turn releases the routine to the next row.
    if (autoReading && dialogInput && hubCharting()) dialogInput->nextLine();
}

void StoryScriptTest_StoryDialogue::reflect(engine::TypeBuilder<StoryScriptTest_StoryDialogue>& t) {
    t.field("targetLanguage", &StoryScriptTest_StoryDialogue::targetLanguage)
        .field("currentCommandNameText", &StoryScriptTest_StoryDialogue::currentCommandNameText)
        .field("dialogInput", &StoryScriptTest_StoryDialogue::dialogInput)
        .field("autoReading", &StoryScriptTest_StoryDialogue::autoReading)
        .field("ignoredCommands", &StoryScriptTest_StoryDialogue::ignoredCommands)
        .names(engine::NameKind::Key, StoryDialogue::kPath);
}

ENGINE_REGISTER_COMPONENT(StoryScriptTest_StoryDialogue)

// ---- Questions
// ----------------------------------------------------------------------------------------------

void StoryScriptTest_DialogueOption::awake() {
    forceProofreadingLanguage(targetLanguage);
}

void StoryScriptTest_DialogueOption::start() {
    startRoutine(readAll());
}

engine::Routine StoryScriptTest_DialogueOption::readAll() {
    co_await engine::seconds(1);
    std::shared_ptr<const DialogueOption> table = textTable<DialogueOption>();
    for (const DialogueOptionData& row : table->dataArray) {
        showKey(currentCommandNameText, row.command);
        if (ignored(ignoredCommands, row.command) || row.traditionalchinese.empty()) continue;
        GameMain* hub = GameMain::instance();
        // The waits below poll the flowchart's variable, which reads as false without a flowchart,
        // so the first wait would not end while it is missing.
        if (!hub || !hub->flowchartTest) {
            reportProofreadingError(row.command, "the scene has no dialogue hub with a flowchart");
            continue;
        }
        try {
            hub->systemDialogSet(row.command);
        } catch (const std::exception& e) {
            reportProofreadingError(row.command, e.what());
            continue;
        }
        // The same two-step wait as in the story walk, but on the flowchart's "Charting" variable:
        // first until the question is running, then until it has been answered.
        co_await engine::physicsStepsWhile([] { return !hubFlowchartCharting(); });
        co_await engine::physicsStepsWhile(hubFlowchartCharting);
    }
}

void StoryScriptTest_DialogueOption::reflect(engine::TypeBuilder<StoryScriptTest_DialogueOption>& t) {
    t.field("targetLanguage", &StoryScriptTest_DialogueOption::targetLanguage)
        .field("currentCommandNameText", &StoryScriptTest_DialogueOption::currentCommandNameText)
        .field("ignoredCommands", &StoryScriptTest_DialogueOption::ignoredCommands)
        .names(engine::NameKind::Key, DialogueOption::kPath);
}

ENGINE_REGISTER_COMPONENT(StoryScriptTest_DialogueOption)

// ---- Journal entries
// ----------------------------------------------------------------------------------------

void StoryScriptTest_NoteAndObjects::awake() {
    forceProofreadingLanguage(targetLanguage);
    // The format components apply the current language in onEnable, which may have run before this
    // awake changed it. Switching them here with the target language makes the result independent
    // of that order.
    if (noteTitleFormatSetting) noteTitleFormatSetting->SwitchTextFormat(targetLanguage);
    if (noteTextFormatSetting) noteTextFormatSetting->SwitchTextFormat(targetLanguage);
}

void StoryScriptTest_NoteAndObjects::update() {
    if (engine::Input::getButtonDown("Submit")) showNext();
}

void StoryScriptTest_NoteAndObjects::showNext() {
    std::shared_ptr<const NoteAndObjects> table = textTable<NoteAndObjects>();
    const int rows = static_cast<int>(table->dataArray.size());
    // Once the walk has passed the last row, further presses do nothing.
    if (currentCommandIndex >= rows) return;
    // Only one ignored row is stepped over: the ignore list names single variant rows, never a run of them.
    if (ignored(ignoredCommands, table->dataArray[currentCommandIndex].command)) ++currentCommandIndex;
    // The step above may have left the table: with 5 rows and an ignored row at index 4, the index
    // is now 5 and must not be used.
    if (currentCommandIndex >= rows) return;
    const std::string key = table->dataArray[currentCommandIndex].command;
    showKey(currentCommandNameText, key);
    try {
        ObjGetDia* popup = ObjGetDia::instance();
        NoteImageText* journal = NoteImageText::instance();
        // Thrown so that a missing component is reported with the row's key by the same handler as
        // a failing call.
        if (!popup || !journal) throw std::runtime_error("the scene has no popup or no journal");
        popup->toDo(key);
        journal->GetObject_Test(key);
        journal->fixPage();
    } catch (const std::exception& e) {
        reportProofreadingError(key, e.what());
    }
    // Stands after the handler so that a failing entry is also passed; otherwise each press would
    // repeat it.
    ++currentCommandIndex;
}

void StoryScriptTest_NoteAndObjects::reflect(engine::TypeBuilder<StoryScriptTest_NoteAndObjects>& t) {
    // names directly follows ignoredCommands in all three components that have the list, here
    // ahead of currentCommandIndex; keep the pair together when adding a field.
    t.field("targetLanguage", &StoryScriptTest_NoteAndObjects::targetLanguage)
        .field("noteTitleFormatSetting", &StoryScriptTest_NoteAndObjects::noteTitleFormatSetting)
        .field("noteTextFormatSetting", &StoryScriptTest_NoteAndObjects::noteTextFormatSetting)
        .field("currentCommandNameText", &StoryScriptTest_NoteAndObjects::currentCommandNameText)
        .field("ignoredCommands", &StoryScriptTest_NoteAndObjects::ignoredCommands)
        .names(engine::NameKind::Key, NoteAndObjects::kPath)
        .field("currentCommandIndex", &StoryScriptTest_NoteAndObjects::currentCommandIndex);
}

ENGINE_REGISTER_COMPONENT(StoryScriptTest_NoteAndObjects)

// ---- Interface texts
// ----------------------------------------------------------------------------------------

void StoryScriptTest_UI::awake() {
    forceProofreadingLanguage(targetLanguage);
}

void StoryScriptTest_UI::start() {
    ReadAllUI();
}

void StoryScriptTest_UI::ReadAllUI() {
    if (!scrollViewContent || scrollViewContent->transform().childCount() == 0) {
        engine::log::error("StoryScriptTest_UI on {0} has no content object with a row template", name());
        return;
    }
    std::shared_ptr<const UI> table = GoogleSheetData_UI::Current()->UI();
    const int n = static_cast<int>(table->dataArray.size());
    engine::GameObject& rowTemplate = scrollViewContent->transform().child(0)->gameObject();
    engine::RectTransform& templateRect = engine::RectTransform::of(rowTemplate);
    const float height = templateRect.sizeDelta.y;
    UIContent.assign(n, {});
    // With an empty table the template row and the content's size stay as authored, and slot 0
    // must not be touched.
    if (n == 0) return;
    // The template serves as the first row, so n rows take n - 1 copies.
    UIContent[0] = &rowTemplate;
    engine::RectTransform::of(*scrollViewContent).sizeDelta.y = height * n;
    for (int i = 0; i < n; ++i) {
        if (!UIContent[i]) {
            UIContent[i] = copyRow(rowTemplate);
            // A copy starts at the template's position, and the template itself never moves, so
            // the offset counts from row 0. With the template at y = -20 and a height of 40, row 2
            // lands at -20 - 80 = -100.
            engine::RectTransform::of(*UIContent[i]).anchoredPosition.y -= height * i;
        }
        const std::string& key = table->dataArray[i].command;
        for (auto [child, text] :
             {std::pair{"Command Text", key}, std::pair{"Content Text", table->GetDataContent(key)}}) {
            engine::Transform* found = nullptr;
            // Labels are found by object name among the row's direct children; if two share a
            // name, the last one is filled.
            for (engine::Transform* c : UIContent[i]->transform().children())
                if (c->gameObject().name == child) found = c;
            if (auto* label = found ? found->gameObject().getComponent<engine::Text>() : nullptr)
                label->setText(text);
        }
    }
}

// The engine copies objects only from template files, so a row is rebuilt from the template row's
// rectangles and text formats; that is all a row of the list holds.
engine::GameObject* StoryScriptTest_UI::copyRow(engine::GameObject& row) {
    auto& engine = engine::Engine::current();
    auto copyRect = [](engine::GameObject& from, engine::GameObject& to) {
        engine::RectTransform& a = engine::RectTransform::of(from);
        engine::RectTransform& b = engine::RectTransform::of(to);
        b.anchorMin = a.anchorMin;
        b.anchorMax = a.anchorMax;
        b.pivot = a.pivot;
        b.anchoredPosition = a.anchoredPosition;
        b.sizeDelta = a.sizeDelta;
    };
    // The copy gets the same parent as the template, so the anchors and position copied next mean
    // the same for both.
    engine::GameObject* copy = engine.createObject(row.name, &scrollViewContent->transform());
    copyRect(row, *copy);
    // Only direct children are rebuilt, without their own children. They keep their names because
    // ReadAllUI finds the labels by them.
    for (engine::Transform* child : row.transform().children()) {
        engine::GameObject* part = engine.createObject(child->gameObject().name, &copy->transform());
        copyRect(child->gameObject(), *part);
        // The string itself is not copied, since ReadAllUI fills it in. Any other text setting the
        // template comes to rely on must be added to this list, or only the first row will show
        // it.
        if (auto* from = child->gameObject().getComponent<engine::Text>()) {
            auto* to = part->addComponent<engine::Text>();
            to->font = from->font;
            to->fontSize = from->fontSize;
            to->resizeTextForBestFit = from->resizeTextForBestFit;
            to->resizeTextMinSize = from->resizeTextMinSize;
            to->resizeTextMaxSize = from->resizeTextMaxSize;
            to->lineSpacing = from->lineSpacing;
            to->alignment = from->alignment;
            to->horizontalOverflow = from->horizontalOverflow;
            to->verticalOverflow = from->verticalOverflow;
            to->color = from->color;
            to->raycastTarget = from->raycastTarget;
        }
    }
    return copy;
}

void StoryScriptTest_UI::reflect(engine::TypeBuilder<StoryScriptTest_UI>& t) {
    t.field("targetLanguage", &StoryScriptTest_UI::targetLanguage)
        .field("scrollViewContent", &StoryScriptTest_UI::scrollViewContent)
        .field("UIContent", &StoryScriptTest_UI::UIContent);
}

ENGINE_REGISTER_COMPONENT(StoryScriptTest_UI)
