// The dialogue hub: splitting cells, feeding the flowchart line by line, questions, and the text lookups.
#include "game/foundation/story/game_main.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_hooks.h"
#include "game/foundation/text/text_tables.h"
#include "game/foundation/util/scene_lookup.h"

namespace {
// The index of "()" in picSearch, the last of its 47 entries; it must move whenever a tag is added
// before it.
constexpr int kNoPortraitTag = 46;  // "()"

// The names in braces label the values in the order in which emit passes them.
const engine::TraceEvent kLineShown{"line", {"key", "side", "portrait", "text"}};
const engine::TraceEvent kDialogueEnded{"dialogue-end", {"key"}};
const engine::TraceEvent kQuestionAsked{"question", {"key", "text"}};
const engine::TraceEvent kQuestionAnswered{"answer", {"key", "yes"}};

// Byte offsets where each character (code point) of a UTF-8 text begins, and the text's size at the end.
std::vector<size_t> characterStarts(const std::string& s) {
    std::vector<size_t> starts;
    // A byte of the form 10xxxxxx continues a character, so it starts none. "(x)2你" is 7 bytes
    // long and gives 0, 1, 2, 3, 4 and the end 7: five characters, one fewer than the entries.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}
}  // namespace

// The order matters: a tag's index is stored in picNumber and then picks the entry of the same
// index in the character record's portraits. "(CH1_Player_Yawn)" is 8, for example. Inserting or
// reordering tags without the portraits shows wrong faces.
GameMain::GameMain()
    : picSearch{"(CH1_Doll_Cat)",
                "(CH1_Doll_Dog)",
                "(CH1_Doll_Rabbit)",
                "(CH1_Father_Angry)",
                "(CH1_Father_Smile)",
                "(CH1_Qiang-Yawn)",
                "(CH1_Player_Normal)",
                "(CH1_Player_Shock)",
                "(CH1_Player_Yawn)",
                "(CH1_Spider_Angry)",
                "(CH1_Sleeping_Ballet)",
                "(CH1_Sleeping_Karvesh)",
                "(CH1_Sleeping_Ninja)",
                "(CH1_Sleeping_Soldier)",
                "(CH1_Sleeping_SpaceMan)",
                "(CH1_Sleeping_Zebra)",
                "(CH2_Gao_Normal)",
                "(CH2_Gao_Provocative)",
                "(CH2_Director_Angry)",
                "(CH2_Bird_Normal)",
                "(CH2_Bird_Love)",
                "(CH2_Qiang_Normal)",
                "(CH2_Qiang_Sigh)",
                "(CH2_Qiang_Whisper)",
                "(CH2_Lion_Hurt)",
                "(CH2_Lion_Normal)",
                "(CH2_Player_Hurt)",
                "(CH2_Player_Normal)",
                "(CH2_Player_Unfair)",
                "(CH2_Student_Boy)",
                "(CH2_Student_Girl)",
                "(CH2_Punk_Angry)",
                "(CH2_Punk_Normal)",
                "(CH3_Gao_Normal)",
                "(CH3_Gao_Provocative)",
                "(CH3_Gao_Defeat)",
                "(CH3_Father_Drunk)",
                "(CH3_QiangCry)",
                "(CH3_Player_Angry)",
                "(CH3_Player_Angry_Blood)",
                "(CH3_Player_Cry)",
                "(CH3_Player_Cry_Blood)",
                "(CH3_Player_Normal)",
                "(CH3_Player_Normal_Blood)",
                "(CH3_Punk_Angry)",
                "(CH3_Punk_Normal)",
                "()"} {}

engine::Handle<GameMain> GameMain::instance() {
    static engine::SceneInstance<GameMain> lookup;
    return lookup.getOrSay(kNoGridManager);
}

void GameMain::awake() {
    // A dialog object that is already set wins; the search by name only fills a gap.
    if (!SayDialogObj) SayDialogObj = engine::Engine::current().find("SayDialog");
    if (flowchartTest) flowchartTest->executeBlock("OnlyOne");
}

// ---- Cells ------------------------------------------------------------------------------------------------

std::optional<std::string> GameMain::filter(const std::string& str) {
    // The index of the faulty segment is dropped here; prepareLines needs it and calls parseCell
    // itself.
    size_t faulty = 0;
    return parseCell(str, faulty);
}

// Stops at the first segment that fails and leaves its index in `faulty`. Lines added by the
// segments before it stay in the lists, which prepareLines relies on. On success `faulty` equals
// the number of segments.
std::optional<std::string> GameMain::parseCell(const std::string& str, size_t& faulty) {
    splitSegments(str);
    for (faulty = 0; faulty < filterFst.size(); ++faulty)
        if (auto error = filterStrPic(filterFst[faulty])) return error;
    return std::nullopt;
}

// "Hi(x)1A()" splits into "Hi" and "(x)1A()". An empty cell still gives one empty segment, which
// filterStrPic then rejects as too short.
void GameMain::splitSegments(const std::string& str) {
    FlowchartText.clear();
    picNumber.clear();
    filterFst.clear();
    picDirNumber.clear();
    // Every segment keeps its own leading "(x)"; text before the first one is a segment of its own.
    size_t start = 0, from = 0;
    while (from <= str.size()) {
        size_t p = str.find("(x)", from);
        if (p == std::string::npos) {
            filterFst.push_back(str.substr(start));
            break;
        }
        // A marker at the very start has no text before it, so no empty segment is added for it.
        if (p > 0) filterFst.push_back(str.substr(start, p - start));
        start = p;
        // Searching on from one byte past the marker's start keeps the same marker from being
        // found again, while `start` still includes it in the next segment.
        from = p + 1;
    }
}

// Strips markers, then portrait tags, then outer white space: " (x)2Hello(CH1_Player_Yawn) "
// becomes "Hello". Each search restarts at the front, so a marker formed by joining the text
// around an erased one goes too. Text of nothing but markers, tags and spaces gives an empty
// string.
std::string GameMain::plainText(std::string segment) const {
    for (size_t p; (p = segment.find("(x)")) != std::string::npos;) {
        size_t end = p + 3;
        // Just one digit belongs to the marker: "(x)12 apples" leaves "2 apples". The length test
        // covers a marker that ends the text.
        if (end < segment.size() && segment[end] >= '0' && segment[end] <= '9') ++end;
        segment.erase(p, end - p);
    }
    for (const std::string& tag : picSearch)
        for (size_t p; (p = segment.find(tag)) != std::string::npos;) segment.erase(p, tag.size());
    const size_t first = segment.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return segment.substr(first, segment.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads a segment as three marker characters, one side character, the text, then a tag.
// "(x)2Hello(CH1_Player_Yawn)" gives the text "Hello", portrait 8 and side 2. The three lists grow
// together, so one index serves them all. Text after the tag is not kept, and a segment without a
// known tag adds no line and is no error.
std::optional<std::string> GameMain::filterStrPic(const std::string& row) {
    std::vector<size_t> starts = characterStarts(row);
    // The last entry is the end of the text, not a character. With at least four characters,
    // starts[4] exists, even if it is only the end.
    if (starts.size() - 1 < 4) return "the segment \"" + row + "\" is shorter than four characters";
    std::string side = row.substr(starts[3], starts[4] - starts[3]);
    for (int i = 0; i < static_cast<int>(picSearch.size()); ++i) {
        size_t q = row.find(picSearch[i], starts[4]);
        if (q == std::string::npos) continue;
        // The side is judged only once a tag is found. Testing the byte length first turns away a
        // full-width digit, which takes three bytes in UTF-8.
        if (side.size() != 1 || side[0] < '0' || side[0] > '9')
            return "the side \"" + side + "\" of the segment \"" + row + "\" is not a digit";
        FlowchartText.push_back(row.substr(starts[4], q - starts[4]));
        picNumber.push_back(i);
        picDirNumber.push_back(side[0] - '0');
    }
    return std::nullopt;
}

// ---- Dialogue ---------------------------------------------------------------------------------------------

void GameMain::closeJournal() {
    // Calling an empty std::function throws, and the hook is empty in a scene whose journal has
    // not set it.
    if (DialogueHooks::closeJournal) DialogueHooks::closeJournal();
}

// Fills the line lists for a cell and returns whether it could be shown as given. Either way at
// least one line results, so Dialog has something to show and sets charting.
bool GameMain::prepareLines(const std::string& key, const std::string& cell) {
    size_t faulty = 0;  // the first segment that cannot be shown as given
    std::optional<std::string> error = parseCell(cell, faulty);
    if (!error && FlowchartText.empty()) {
        error = "no segment holds a portrait tag";
        // parseCell has run past the last segment by now; without going back to 0 the plain-text
        // loop below would skip them all.
        faulty = 0;
    }
    if (!error) return true;
    engine::log::error("Dialogue \"{0}\" cannot be shown as given: {1}", key, *error);
    // The lines before the fault show as they are; the rest shows as plain text, a line for each segment
    // that holds any, without portraits, markers or tags.
    auto plainLine = [&](std::string text) {
        FlowchartText.push_back(std::move(text));
        picNumber.push_back(kNoPortraitTag);
        picDirNumber.push_back(0);
    };
    // With three segments and a fault in the second, the lines of the first stay and the second
    // and third follow as plain text.
    for (size_t i = faulty; i < filterFst.size(); ++i)
        if (std::string text = plainText(filterFst[i]); !text.empty()) plainLine(std::move(text));
    if (FlowchartText.empty()) plainLine(plainText(cell));  // one line even of nothing: waiters go on
    return false;
}

void GameMain::ObjDialogSet(const std::string& objDialog) {
    // One dialogue at a time: a second one asked for while the first runs would replace its lines midway.
    if (nowD > 0 && flowchartTest && flowchartTest->hasExecutingBlocks()) {
        engine::log::warning("Dialogue \"{0}\" is refused: \"{1}\" is still running", objDialog,
                             dialogueKey_);
        return;
    }
    // Comes after the refusal, so a refused request leaves an open journal alone.
    closeJournal();
    // The typing clicks keep quiet when the player has muted the game, whatever the master volume is.
    if (auto* writer = SayDialogObj ? SayDialogObj->getComponent<engine::Writer>() : nullptr)
        if (writer->typingSound) writer->typingSound->mute = DataManager::settingData.Mute;
    // Set before the block runs because Dialog puts this key in its trace events, and after the
    // refusal so that the running dialogue keeps its own. The lines must be ready by then too, as
    // Dialog reads them.
    dialogueKey_ = objDialog;
    prepareLines(objDialog, GetObjDialog(objDialog));
    if (flowchartTest)
        flowchartTest->executeBlock("OnlyOne");
    else
        engine::log::error("GameMain on {0} has no flowchart for dialogue \"{1}\"", name(), objDialog);
}

// Each call shows one line or, past the last, ends the dialogue. nowD is both the next line's
// index and the number of lines shown, which linesShown waits on. With two lines, the first two
// calls leave it at 1 and 2, and the third ends the dialogue.
void GameMain::Dialog() {
    if (!flowchartTest) return;
    if (nowD >= static_cast<int>(FlowchartText.size())) {
        if (nowD > 0) kDialogueEnded.emit(dialogueKey_);  // not the empty run a hub starts with
        // Back to 0, so that the next dialogue starts at its first line and passes the check in
        // ObjDialogSet. Clearing charting releases the scripts that wait on the hub.
        nowD = 0;
        charting = false;
        flowchartTest->stopAllBlocks();
        return;
    }
    flowchartTest->setStringVariable("Dialog", FlowchartText[nowD]);
    if (engine::SayCommand* say = flowchartTest->firstSay()) {
        auto* character = characterSObj ? characterSObj->getComponent<engine::Character>() : nullptr;
        // A tag without a matching portrait is logged, but the line still shows, with the say
        // command's portrait left as it was. The "()" tag needs an entry in the record as well.
        int index = picNumber[nowD];
        if (character && index < static_cast<int>(character->portraits.size()))
            say->portrait = character->portraits[index];
        else
            engine::log::error("GameMain on {0}: no portrait {1} in the character record", name(), index);
    }
    auto* sayDialog = SayDialogObj ? SayDialogObj->getComponent<engine::SayDialog>() : nullptr;
    auto imageOf = [](const engine::Handle<engine::GameObject>& o) {
        return o ? o->getComponent<engine::Image>() : nullptr;
    };
    // 2 shows the speaker in the right image, 1 in the left, and the opposite image is switched
    // off. 0 uses neither.
    switch (picDirNumber[nowD]) {
        case 2:
            if (sayDialog) sayDialog->characterImage = imageOf(ImageR);
            if (ImageL) ImageL->setActive(false);
            break;
        case 1:
            if (sayDialog) sayDialog->characterImage = imageOf(ImageL);
            if (ImageR) ImageR->setActive(false);
            break;
        case 0:
            clearPortraitImages();
            break;
        // Digits 3 to 9 pass filterStrPic, and here they leave both images as the line before had
        // them.
        default:
            break;
    }
    // playDialogue tests this right after ObjDialogSet returns to learn whether the dialogue
    // started.
    charting = true;
    if (engine::trace::active()) {
        // Cuts the brackets off: "(CH1_Player_Yawn)" is traced as "CH1_Player_Yawn", and "()" as
        // an empty name.
        const std::string& tag = picSearch[picNumber[nowD]];  // "(name)"
        kLineShown.emit(dialogueKey_, picDirNumber[nowD], tag.substr(1, tag.size() - 2), FlowchartText[nowD]);
    }
    // Last, because everything above still uses nowD as the index of the current line.
    nowD += 1;
}

// Detaches the say dialog from its image before hiding both, for lines with side 0 and for
// questions, which have no speaker.
void GameMain::clearPortraitImages() {
    if (auto* sayDialog = SayDialogObj ? SayDialogObj->getComponent<engine::SayDialog>() : nullptr)
        sayDialog->characterImage.reset();
    if (ImageR) ImageR->setActive(false);
    if (ImageL) ImageL->setActive(false);
}

// Puts the question and its two choices into the flowchart's variables before the block that shows
// them runs. Without a flowchart it returns with charting untouched, and askQuestion then counts
// the answer as no.
void GameMain::systemDialogSet(const std::string& systemDialog) {
    closeJournal();
    clearPortraitImages();
    if (!flowchartTest) {
        engine::log::error("GameMain on {0} has no flowchart for question \"{1}\"", name(), systemDialog);
        return;
    }
    const std::string question = textTable<DialogueOption>()->GetDataContent(systemDialog);
    flowchartTest->setStringVariable("System", question);
    SelectTanslate();
    // The desktop game is played from the keyboard too: its questions are answered by keys as well.
    if (engine::MenuDialog* menu = flowchartTest->activeMenuDialog())
        menu->keyboard = DataManager::playData.IsPc;
    flowchartTest->executeBlock("systemDia");
    // Stays set until StopDialog has waited out the fade, so the hub counts as busy beyond the
    // answer itself.
    charting = true;
    // Kept for StopDialog, which gets no key of its own and names the question in its trace event.
    questionKey_ = systemDialog;
    kQuestionAsked.emit(systemDialog, question);
}

// Can also be called by its registered name, so it checks the flowchart itself although
// systemDialogSet has done so.
void GameMain::SelectTanslate() {
    if (!flowchartTest) return;
    flowchartTest->setStringVariable("SelectY", textTable<UI>()->GetDataContent("是"));
    flowchartTest->setStringVariable("SelectN", textTable<UI>()->GetDataContent("否"));
}

engine::Routine GameMain::StopDialog() {
    if (flowchartTest) {
        flowchartTest->stopAllBlocks();
        // Reports the same flowchart variable that story::answer() reads.
        kQuestionAnswered.emit(questionKey_, flowchartTest->getBooleanVariable("SystemBool"));
    }
    auto* sayDialog = SayDialogObj ? SayDialogObj->getComponent<engine::SayDialog>() : nullptr;
    // The fade length is read before the wait begins, so the dialog pointer is not used after it.
    // Without a say dialog the wait is zero seconds.
    co_await engine::seconds(sayDialog ? sayDialog->fadeDuration : 0);
    charting = false;
}

void GameMain::EnableDialogInput(bool enable) {
    if (!SayDialogObj) return;
    if (auto* input = SayDialogObj->getComponent<engine::DialogInput>()) input->setEnabled(enable);
}

// ---- Lookups ----------------------------------------------------------------------------------------------

std::string GameMain::GetObjDialog(const std::string& dialogName) {
    return textTable<StoryDialogue>()->GetDataContent(dialogName);
}

std::string GameMain::ObjGetDialogSet(const std::string& objGet) {
    // This lookup and the two after it share one table and differ in which of its texts they
    // return for a key.
    return textTable<NoteAndObjects>()->GetDataContent_ObjGet(objGet);
}

std::string GameMain::NoteText(const std::string& levelGet) {
    return textTable<NoteAndObjects>()->GetDataContent_NoteScript(levelGet);
}

std::string GameMain::NoteTitleTanslation(const std::string& levelGet) {
    return textTable<NoteAndObjects>()->GetDataContent_NoteTitle(levelGet);
}

void GameMain::reflect(engine::TypeBuilder<GameMain>& t) {
    // The strings are the registered names, so renaming a member in C++ does not change the name
    // it is found by. The object fields may stay unset; the code above tests each before using it.
    t.field("flowchartTest", &GameMain::flowchartTest);
    t.field("SayDialogObj", &GameMain::SayDialogObj);
    t.field("ImageL", &GameMain::ImageL);
    t.field("ImageR", &GameMain::ImageR);
    t.field("characterSObj", &GameMain::characterSObj);
    t.method("ObjDialogSet", &GameMain::ObjDialogSet);
    t.method("systemDialogSet", &GameMain::systemDialogSet);
    t.method("Dialog", &GameMain::Dialog);
    t.method("StopDialog", &GameMain::StopDialog);
    // A call by this name goes to EnableDialogInputByName, not to the function above that takes a
    // bool.
    t.method("EnableDialogInput", &GameMain::EnableDialogInputByName);
    t.method("SelectTanslate", &GameMain::SelectTanslate);
}

ENGINE_REGISTER_COMPONENT(GameMain)
