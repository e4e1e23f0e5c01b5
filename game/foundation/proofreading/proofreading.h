// The proofreading scenes' components: each forces a language when it wakes and walks one text table in the
// real dialogue box, question menu, journal and popup, or lists it, so a proofreader can check every row.
// A row that cannot be shown is logged with its key and the walk goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/ui/text.h"
#include "game/foundation/language/language.h"

class CrossPlatformMultilingualTextFormat;

// Every lookup of the run reads the settings record, so setting it (in memory only) is what forces the
// language; the player's saved choice is left alone.
void forceProofreadingLanguage(Language language);
// Logs a row that failed, in the words the proofreaders search the log for.
void reportProofreadingError(const std::string& key, const std::string& error);

// Plays every story-dialogue cell as a dialogue; "Cancel" toggles reading on without input.
class StoryScriptTest_StoryDialogue : public engine::Component {
  public:
    Language targetLanguage = Language::TranditionalChinese;
    engine::Handle<engine::Text> currentCommandNameText;
    engine::Handle<engine::DialogInput> dialogInput;
    bool autoReading = false;
    std::vector<std::string> ignoredCommands;

    void awake() override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<StoryScriptTest_StoryDialogue>& t);

  private:
    engine::Routine readAll();
};

// Asks every question of the question table; the proofreader answers each by hand.
class StoryScriptTest_DialogueOption : public engine::Component {
  public:
    Language targetLanguage = Language::TranditionalChinese;
    engine::Handle<engine::Text> currentCommandNameText;
    std::vector<std::string> ignoredCommands;

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<StoryScriptTest_DialogueOption>& t);

  private:
    engine::Routine readAll();
};

// Shows the next journal entry and its popup each time "Submit" is pressed.
class StoryScriptTest_NoteAndObjects : public engine::Component {
  public:
    Language targetLanguage = Language::TranditionalChinese;
    engine::Handle<CrossPlatformMultilingualTextFormat> noteTitleFormatSetting, noteTextFormatSetting;
    engine::Handle<engine::Text> currentCommandNameText;
    std::vector<std::string> ignoredCommands;
    int currentCommandIndex = 0;

    void awake() override;
    void update() override;
    static void reflect(engine::TypeBuilder<StoryScriptTest_NoteAndObjects>& t);

  private:
    void showNext();
};

// Lists every interface text: one row (key, text) per row of the table, the first being the template row.
class StoryScriptTest_UI : public engine::Component {
  public:
    Language targetLanguage = Language::TranditionalChinese;
    engine::Handle<engine::GameObject> scrollViewContent;
    std::vector<engine::Handle<engine::GameObject>> UIContent;

    void awake() override;
    void start() override;
    void ReadAllUI();
    static void reflect(engine::TypeBuilder<StoryScriptTest_UI>& t);

  private:
    engine::GameObject* copyRow(engine::GameObject& row);
};
