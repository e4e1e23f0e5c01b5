// The flowchart: named blocks of dialogue commands read from a file under data/flowcharts/, with string and
// boolean variables. A block runs as a routine of the flowchart component.
//
// A flowchart file, "<name>.json" (comments allowed; unknown keys are errors):
//   {
//     "variables": { "Dialog": "", "Charting": false },      // a string or a boolean each, with its start
//     value "blocks": [
//       { "name": "Start", "commands": [
//           { "command": "say", "text": "Hello {$Name}", "character": "Hero", "portrait": "Portraits/Hero",
//             "waitForInput": true },                        // character: the object with the Character
//           { "command": "menu", "options": [ { "text": "{$Yes}", "block": "Agree" },
//                                             { "text": "{$No}", "block": "Refuse" } ] },
//           { "command": "call", "target": "Door", "method": "Open", "argument": 2 },
//           { "command": "set", "variable": "Charting", "value": true },
//           { "command": "wait", "seconds": 0.5 },
//           { "command": "jump", "block": "Start" } ] }
//     ]
//   }
// "{$Var}" in a say text or a menu label is replaced by the variable's value when the command runs. A call
// goes to every component of the target object (the flowchart's own object when "target" is left out) that
// registered the method; "argument" is a number, a string or true/false (1/0). A menu shows its two options
// and, once one is chosen, goes on with that option's block; a jump ends the running block and goes on with
// another. A block that ends without a jump ends its run.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/render/sprite.h"

namespace engine {

class SayDialog;
class MenuDialog;

struct FlowchartCommand {
    virtual ~FlowchartCommand() = default;
    std::string place;  // where it stands in its file, for messages
};

struct SayCommand : FlowchartCommand {
    std::string text;
    std::string character;  // name of the object carrying the Character, or empty
    SpriteRef portrait;
    bool waitForInput = true;
};

struct MenuCommand : FlowchartCommand {
    struct Option {
        std::string text, block;
    };
    std::vector<Option> options;
};

struct CallCommand : FlowchartCommand {
    std::string target, method;
    CallArg argument;
};

struct SetCommand : FlowchartCommand {
    std::string variable;
    std::string stringValue;
    bool boolValue = false;
    bool isBool = false;
};

struct WaitCommand : FlowchartCommand {
    float seconds = 0;
};

struct JumpCommand : FlowchartCommand {
    std::string block;
};

struct FlowchartBlock {
    std::string name;
    std::vector<std::unique_ptr<FlowchartCommand>> commands;
};

class Flowchart : public Component {
  public:
    std::string file;  // under data/flowcharts/, without ".json"
    // The dialogs its say and menu commands use; when unset, the scene's first (active or not).
    Handle<SayDialog> sayDialog;
    Handle<MenuDialog> menuDialog;

    // Reads the file again; false, with an error naming the file and the place, when it is malformed (the
    // flowchart then has no blocks).
    bool load();
    bool hasBlock(const std::string& name);
    // Starts a block; false (and logged) when there is no such block or a run of it is going on.
    bool executeBlock(const std::string& name);
    // Whether a run is inside the block.
    bool isExecuting(const std::string& name) const;
    bool hasExecutingBlocks() const;
    // Ends every run at once, also the one that calls it; the say dialog fades out and the menu closes.
    void stopAllBlocks();

    // Variables. Reading an unknown one gives "" or false and a warning; setting one of another type (or an
    // unknown one) is refused with a warning.
    void setStringVariable(const std::string& name, const std::string& value);
    std::string getStringVariable(const std::string& name);
    void setBooleanVariable(const std::string& name, bool value);
    bool getBooleanVariable(const std::string& name);
    // The text with every "{$Var}" of a known variable replaced by its value.
    std::string substitute(const std::string& text);

    // The first say command of the file, in file order (code sets its portrait before a line shows).
    SayCommand* firstSay();

    SayDialog* activeSayDialog();
    MenuDialog* activeMenuDialog();

    void awake() override { ensureLoaded(); }
    static void reflect(TypeBuilder<Flowchart>& t);

  private:
    struct Run {
        std::string block;
        RoutineHandle routine;
        bool starting = true;  // inside its first step, before the routine handle is known
        bool stopped = false;
        bool live() const;
    };
    void ensureLoaded();
    const FlowchartBlock* block(const std::string& name) const;
    Routine run(std::shared_ptr<Run> run);
    void runEnded(const std::shared_ptr<Run>& run);
    void ExecuteBlockByName(std::string name) { executeBlock(name); }

    bool loaded_ = false;
    std::string source_;
    std::vector<FlowchartBlock> blocks_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, bool> booleans_;
    std::vector<std::shared_ptr<Run>> runs_;
};

}  // namespace engine
