// GameMain: the scene's dialogue hub. It splits a story-dialogue cell into lines with portraits and sides,
// runs the flowchart's "OnlyOne" block that shows them (calling Dialog once per line), asks yes/no questions
// through the "systemDia" block, knows whether a dialogue runs (`charting`), and offers the plain text
// lookups that labels and scene scripts use.
//
// A cell is a run of segments, each beginning with "(x)"; in a segment, the character after "(x)" is the
// side (0 no portrait, 1 left, 2 right, another digit leaves the side images alone), the text follows, then
// the portrait tag (one of picSearch). Whatever follows the tag is ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/dialogue/flowchart.h"

class GameMain : public engine::Component {
  public:
    GameMain();

    // The scene's hub, or nullptr when the scene has none.
    static engine::Handle<GameMain> instance();

    engine::Handle<engine::Flowchart> flowchartTest;
    engine::Handle<engine::GameObject> SayDialogObj;  // found by the name "SayDialog" when unset
    engine::Handle<engine::GameObject> ImageL, ImageR;
    std::vector<std::string> filterFst;
    std::vector<std::string> picSearch;  // the 47 portrait tags, in portrait order
    std::vector<int> picNumber;
    std::vector<std::string> FlowchartText;
    std::vector<int> picDirNumber;
    engine::Handle<engine::GameObject> characterSObj;  // its Character holds the 47 portraits in tag order
    int nowD = 0;           // the next line to show = lines shown so far; 0 once a dialogue ended
    bool charting = false;  // a dialogue or a question runs

    // Plays the dialogue of a story-dialogue key. A cell that cannot be shown as given is logged with its
    // key and shown as far as it parses, the rest as plain text, so whoever waits on `charting` is never
    // stuck. Refused (with a warning) while another dialogue runs: that one goes on unchanged.
    void ObjDialogSet(const std::string& objDialog);
    // Asks the yes/no question of a key of the question table; the answer lands in "SystemBool".
    void systemDialogSet(const std::string& systemDialog);
    // The flowchart's call for each line, and once past the last one (which ends the dialogue).
    void Dialog();
    // Ends a question: stops the blocks, waits the say dialog's fade, then clears `charting`.
    engine::Routine StopDialog();
    void EnableDialogInput(bool enable);
    void SelectTanslate();

    // Splits a cell into filterFst and the line lists. Returns what is wrong when the cell does not follow
    // the format (a segment shorter than four characters, a side that is not a digit); the lines before the
    // faulty segment stay in the lists.
    std::optional<std::string> filter(const std::string& str);
    std::optional<std::string> filterStrPic(const std::string& row);
    // Prepares the lines of a key's cell for "OnlyOne": splits it or, when it cannot be shown as given (it
    // does not follow the format, or no segment holds a tag), logs why with the key, keeps the lines parsed
    // before the fault and adds the rest as plain lines (a line per segment, without portrait, "(x)" and its
    // side digit, or tags); false then.
    bool prepareLines(const std::string& key, const std::string& cell);

    // The story-dialogue text of a key in the current language, unparsed ("###" when missing).
    std::string GetObjDialog(const std::string& dialogName);
    // The journal table's obtained-object text, entry text and entry title of a key.
    std::string ObjGetDialogSet(const std::string& objGet);
    std::string NoteText(const std::string& levelGet);
    std::string NoteTitleTanslation(const std::string& levelGet);

    void awake() override;
    static void reflect(engine::TypeBuilder<GameMain>& t);

  private:
    void closeJournal();
    // Cuts a cell into filterFst and empties the line lists.
    void splitSegments(const std::string& str);
    // Cuts a cell and prepares the lines of its segments up to the first that cannot be shown as given: why
    // it cannot, with `faulty` its index (the number of segments when all can).
    std::optional<std::string> parseCell(const std::string& str, size_t& faulty);
    // A segment as plain text: without "(x)" (and the side digit after it), without tags, trimmed.
    std::string plainText(std::string segment) const;
    std::string dialogueKey_, questionKey_;  // the last dialogue and question asked for, for the trace
    void clearPortraitImages();
    void EnableDialogInputByName(int enable) { EnableDialogInput(enable != 0); }
};
