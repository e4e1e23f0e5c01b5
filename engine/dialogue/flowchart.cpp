// The flowchart: reading its file, running its blocks, and its variables.
#include "engine/dialogue/flowchart.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/log.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/files/files.h"
#include "engine/resources/data_file.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// Reads a JSON file of named command blocks and plays the blocks as coroutines, several at once if
// asked. parse() checks the file and builds typed commands, which load() takes over only if
// nothing failed. executeBlock() adds a Run to runs_ and starts run(), which walks the commands,
// waits for dialogs and follows jumps within the same Run. A Run's stopped flag tells its
// coroutine to end, whoever set it. Executing a block or touching a variable calls ensureLoaded(),
// so the file is read at first use.
std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// A string member that must be there.
std::string stringOf(const DataNode& j, std::string_view key, const std::string& place) {
    // The result is dropped: this call is here only to report a missing key.
    j.at(key, place);
    return j.optionalText(key, place);
}

// A block name met in a menu option or jump, kept until all blocks are known. The node pointer
// refers into the parsed document, so the document must outlive the check in parse().
struct BlockUse {
    std::string place, block;
    const DataNode* at;  // where the name stands
};

struct Parsed {
    std::vector<FlowchartBlock> blocks;
    std::map<std::string, std::string> strings;
    std::map<std::string, bool> booleans;
    std::vector<BlockUse> blockUses;  // checked at the end
};

// Builds one command from its JSON object. Each branch first rejects members it does not know, so
// a misspelt key is reported instead of ignored. A set command looks its variable up in p, so the
// variables must have been read already.
std::unique_ptr<FlowchartCommand> readCommand(const DataNode& j, const std::string& place, Parsed& p) {
    if (!j.isObject()) j.fail(place, "expected an object");
    std::string kind = stringOf(j, "command", place);
    if (kind == "say") {
        j.expectOnly({"command", "text", "character", "portrait", "waitForInput"}, place);
        auto c = std::make_unique<SayCommand>();
        c->text = stringOf(j, "text", place);
        if (j.find("character")) c->character = stringOf(j, "character", place);
        if (j.find("portrait")) {
            std::string path = stringOf(j, "portrait", place);
            // The portrait is requested while the file is read, so run() only passes on the stored
            // result.
            c->portrait = Engine::current().resources().load<Sprite>(path);
        }
        if (const DataNode* wait = j.find("waitForInput")) {
            if (!wait->isBool()) wait->fail(place, "\"waitForInput\" must be true or false");
            c->waitForInput = wait->boolean(place);
        }
        return c;
    }
    if (kind == "menu") {
        j.expectOnly({"command", "options"}, place);
        auto c = std::make_unique<MenuCommand>();
        const DataNode& options = j.at("options", place);
        // run() uses the menu's choice as an index into these options, so their number and order
        // must match the labels shown.
        if (!options.isArray() || options.items(place).size() != 2)
            options.fail(place, "\"options\" must hold two options");
        for (size_t i = 0; i < options.items(place).size(); ++i) {
            const DataNode& option = options.items(place)[i];
            std::string at = place + ", option " + std::to_string(i + 1);
            option.expectOnly({"text", "block"}, at);
            c->options.push_back({stringOf(option, "text", at), stringOf(option, "block", at)});
            // The block may stand later in the file, so its name is only noted here and checked at
            // the end of parse().
            p.blockUses.push_back({at, c->options.back().block, &option.at("block", at)});
        }
        return c;
    }
    if (kind == "call") {
        j.expectOnly({"command", "target", "method", "argument"}, place);
        auto c = std::make_unique<CallCommand>();
        if (j.find("target")) c->target = stringOf(j, "target", place);
        c->method = stringOf(j, "method", place);
        if (const DataNode* arg = j.find("argument")) {
            if (arg->isBool()) {
                c->argument.intValue = arg->boolean(place) ? 1 : 0;
            } else if (arg->isNumber()) {
                // A number fills both forms, because the file does not say which one the method
                // takes: 2.7 gives floatValue 2.7 and intValue 2, cut towards zero.
                c->argument.floatValue = static_cast<float>(arg->number(place));
                c->argument.intValue = static_cast<int>(arg->number(place));
            } else if (arg->isString()) {
                c->argument.stringValue = arg->text(place);
            } else {
                arg->fail(place, "\"argument\" must be a number, a string or true/false");
            }
        }
        return c;
    }
    if (kind == "set") {
        j.expectOnly({"command", "variable", "value"}, place);
        auto c = std::make_unique<SetCommand>();
        c->variable = stringOf(j, "variable", place);
        const DataNode& value = j.at("value", place);
        // The declared type decides which value is accepted, so a mismatch is reported at load
        // time and run() can pick the setter by isBool alone.
        if (p.booleans.count(c->variable)) {
            if (!value.isBool())
                value.fail(place, "the boolean " + inQuotes(c->variable) + " takes true or false");
            c->isBool = true;
            c->boolValue = value.boolean(place);
        } else if (p.strings.count(c->variable)) {
            if (!value.isString())
                value.fail(place, "the string " + inQuotes(c->variable) + " takes a string");
            c->stringValue = value.text(place);
        } else {
            j.at("variable", place).fail(place, "no variable named " + inQuotes(c->variable));
        }
        return c;
    }
    if (kind == "wait") {
        j.expectOnly({"command", "seconds"}, place);
        auto c = std::make_unique<WaitCommand>();
        const DataNode& s = j.at("seconds", place);
        // The type test comes first, so number() is asked only of a number. Zero is allowed.
        if (!s.isNumber() || s.number(place) < 0) s.fail(place, "\"seconds\" must be a number of at least 0");
        c->seconds = static_cast<float>(s.number(place));
        return c;
    }
    if (kind == "jump") {
        j.expectOnly({"command", "block"}, place);
        auto c = std::make_unique<JumpCommand>();
        c->block = stringOf(j, "block", place);
        p.blockUses.push_back({place, c->block, &j.at("block", place)});
        return c;
    }
    // No return follows, so this relies on fail() not coming back.
    j.at("command", place).fail(place, "unknown command " + inQuotes(kind));
}

// Reads variables before blocks, since set commands are checked against them. Problems leave
// through fail(), so a returned Parsed has passed every check here.
Parsed parse(const DataNode& doc) {
    Parsed p;
    doc.expectOnly({"variables", "blocks"}, "(top)");
    if (const DataNode* variables = doc.find("variables")) {
        for (auto& [key, v] : variables->members("variables")) {
            // A variable's first value also fixes its type for good: the two types live in
            // separate maps, and the setters never add or move an entry.
            if (v.isString())
                p.strings[key] = v.text(key);
            else if (v.isBool())
                p.booleans[key] = v.boolean(key);
            else
                v.fail("variables." + key, "a variable holds a string or true/false");
        }
    }
    const DataNode::Items& blocks = doc.at("blocks", "(top)").items("blocks");
    for (size_t b = 0; b < blocks.size(); ++b) {
        std::string place = "block " + std::to_string(b + 1);
        blocks[b].expectOnly({"name", "commands"}, place);
        FlowchartBlock block;
        block.name = stringOf(blocks[b], "name", place);
        // Messages name the block from here on; until its name was read, they could only give its
        // position, counted from 1.
        place = "block " + inQuotes(block.name);
        // block() returns the first match, so a second block of the same name could never be
        // reached.
        for (auto& other : p.blocks)
            if (other.name == block.name)
                blocks[b].at("name", place).fail(place, "a second block of that name");
        const DataNode& commands = blocks[b].at("commands", place);
        if (!commands.isArray()) commands.fail(place, "\"commands\" must be an array");
        for (size_t c = 0; c < commands.items(place).size(); ++c) {
            std::string at = place + ", command " + std::to_string(c + 1);
            auto command = readCommand(commands.items(place)[c], at, p);
            // Kept for errors at run time, such as a missing dialog, which then point to the same
            // spot as the load errors.
            command->place = at;
            block.commands.push_back(std::move(command));
        }
        p.blocks.push_back(std::move(block));
    }
    // Only now are all names known, so a command in the first block may lead to the last one.
    for (const BlockUse& use : p.blockUses) {
        bool known =
            std::any_of(p.blocks.begin(), p.blocks.end(), [&](auto& b) { return b.name == use.block; });
        if (!known) use.at->fail(use.place, "no block named " + inQuotes(use.block));
    }
    return p;
}

}  // namespace

// Replaces all blocks and variables with the file's contents, which also puts the variables back
// to their first values. It must not be called while a block runs, because run() keeps pointers
// into blocks_ across its waits.
bool Flowchart::load() {
    // Set before reading, so after a failure ensureLoaded() does not read the file and log the
    // same error again at each use.
    loaded_ = true;
    blocks_.clear();
    strings_.clear();
    booleans_.clear();
    source_ = "flowcharts/" + file + ".json";
    auto text = files::readFile(files::dataPath() / source_);
    if (!text) {
        log::error("{0}: the flowchart file cannot be read (flowchart on {1})", source_, name());
        return false;
    }
    try {
        DataDocument doc = parseData(*text, source_);
        Parsed p = parse(doc.root);
        // Moved over only after parse() has succeeded, so a faulty file leaves the flowchart empty
        // and not half filled.
        blocks_ = std::move(p.blocks);
        strings_ = std::move(p.strings);
        booleans_ = std::move(p.booleans);
        return true;
    } catch (const DataError& e) {
        log::error(e.what());
    }
    return false;
}

void Flowchart::ensureLoaded() {
    if (!loaded_) load();
}

const FlowchartBlock* Flowchart::block(const std::string& name) const {
    for (auto& b : blocks_)
        if (b.name == name) return &b;
    return nullptr;
}

bool Flowchart::hasBlock(const std::string& name) {
    ensureLoaded();
    return block(name) != nullptr;
}

// While startRoutine() is still at work, the routine handle is not assigned yet, so the starting
// flag stands in for it.
bool Flowchart::Run::live() const {
    // A run whose routine was ended from outside (its object deactivated) counts no more.
    return !stopped && (starting || routine.running());
}

bool Flowchart::isExecuting(const std::string& name) const {
    return std::any_of(runs_.begin(), runs_.end(), [&](auto& r) { return r->live() && r->block == name; });
}

bool Flowchart::hasExecutingBlocks() const {
    return std::any_of(runs_.begin(), runs_.end(), [](auto& r) { return r->live(); });
}

// Starts a block as a new run. It returns false for an unknown block or one already running;
// different blocks may run side by side.
bool Flowchart::executeBlock(const std::string& name) {
    ensureLoaded();
    if (!block(name)) {
        log::error("{0}: no block named \"{1}\" to execute (flowchart on {2})", source_, name, this->name());
        return false;
    }
    if (isExecuting(name)) {
        log::warning("{0}: block \"{1}\" is already running", source_, name);
        return false;
    }
    // Runs ended from outside never reach runEnded(), so they are cleared out here.
    std::erase_if(runs_, [](auto& r) { return !r->live(); });
    auto r = std::make_shared<Run>();
    r->block = name;
    // Listed before it starts, so a command that runs during startRoutine() already finds this run
    // in isExecuting() and can end it through stopAllBlocks().
    runs_.push_back(r);
    r->routine = startRoutine(run(r));
    r->starting = false;
    if (!r->routine && !r->stopped) runEnded(r);  // it could not start
    return true;
}

void Flowchart::stopAllBlocks() {
    // Taking the list away first means that nothing done while stopping a routine can change the
    // vector being walked.
    auto runs = std::move(runs_);
    runs_.clear();
    for (auto& r : runs) {
        // The flag is needed besides stopRoutine(): when a call command of a run leads here, that
        // run's coroutine is still executing and ends at its next test of stopped.
        r->stopped = true;
        stopRoutine(r->routine);
    }
    if (SayDialog* d = activeSayDialog()) d->fadeOut();
    if (MenuDialog* m = activeMenuDialog()) m->hide();
}

// Closes a run that finished by itself. For a run ended by stopAllBlocks() it does nothing, as
// that has already dealt with the list and the dialogs. Pass an own copy of the pointer, not a
// reference into runs_, because erasing shifts the elements.
void Flowchart::runEnded(const std::shared_ptr<Run>& r) {
    if (r->stopped) return;
    r->stopped = true;
    std::erase(runs_, r);
    // Another block may still be showing a line, so the dialog fades only when the last live run
    // is over.
    if (!hasExecutingBlocks())
        if (SayDialog* d = activeSayDialog()) d->fadeOut();
}

// Plays one run from its block to the end. The pointer is taken by value so that the coroutine's
// frame owns a share of the Run; a reference could dangle after the first wait.
Routine Flowchart::run(std::shared_ptr<Run> r) {
    const FlowchartBlock* current = block(r->block);
    size_t index = 0;
    while (current && !r->stopped) {
        // The end of a block ends the run; it does not carry on into the next block in the file.
        if (index >= current->commands.size()) break;
        const FlowchartCommand* command = current->commands[index++].get();
        const FlowchartBlock* next = nullptr;

        if (auto* say = dynamic_cast<const SayCommand*>(command)) {
            SayDialog* dialog = activeSayDialog();
            // Without a dialog the whole run ends, whereas an unknown character is only logged and
            // the line is shown with none.
            if (!dialog) {
                log::error("{0}: {1}: no say dialog in the scene", source_, say->place);
                break;
            }
            const Character* character = nullptr;
            if (!say->character.empty()) {
                GameObject* o = Engine::current().find(say->character);
                character = o ? o->getComponent<Character>() : nullptr;
                if (!character)
                    log::error("{0}: {1}: no character \"{2}\" in the scene", source_, say->place,
                               say->character);
            }
            // Variables are filled in now and not at load, so the line shows their current values.
            // If the dialog disappears during the wait below, the run goes on with the next
            // command.
            dialog->say(substitute(say->text), character, say->portrait, say->waitForInput);
            // A loop rather than until(lambda): GCC 12 destroys the captures of a lambda temporary inside
            // co_await twice, which breaks a captured handle.
            Handle<SayDialog> d(dialog);
            while (d && !d->lineDone()) co_await nextFrame();
        } else if (auto* menu = dynamic_cast<const MenuCommand*>(command)) {
            MenuDialog* dialog = activeMenuDialog();
            if (!dialog) {
                log::error("{0}: {1}: no menu dialog in the scene", source_, menu->place);
                break;
            }
            std::vector<std::string> labels;
            for (auto& o : menu->options) labels.push_back(substitute(o.text));
            dialog->show(labels);
            Handle<MenuDialog> m(dialog);
            while (m && m->choice() < 0) co_await nextFrame();
            // With the menu gone there is no choice to follow, so the run ends here. The stopped
            // test keeps a run ended during the wait from acting on the choice.
            if (!m || r->stopped) break;
            next = block(menu->options[m->choice()].block);
        } else if (auto* call = dynamic_cast<const CallCommand*>(command)) {
            GameObject* target = call->target.empty() ? &gameObject() : Engine::current().find(call->target);
            bool called = false;
            if (target) {
                // A copy of the list: the call may add or remove components.
                std::vector<Handle<Component>> components;
                for (auto& c : target->components()) components.emplace_back(c.get());
                // Every component that accepts the method gets the call, not just the first. A
                // handle whose component was removed by an earlier call tests false and is
                // skipped.
                for (auto& c : components)
                    if (c && Registry::instance().call(*c, call->method, call->argument)) called = true;
            }
            // A failed call is logged, and the run continues with the next command.
            if (!called)
                log::error(
                    "{0}: {1}: no method \"{2}\" on {3}", source_, call->place, call->method,
                    target ? "object \"" + target->name + "\"" : "a missing object \"" + call->target + "\"");
        } else if (auto* set = dynamic_cast<const SetCommand*>(command)) {
            if (set->isBool)
                setBooleanVariable(set->variable, set->boolValue);
            else
                setStringVariable(set->variable, set->stringValue);
        } else if (auto* wait = dynamic_cast<const WaitCommand*>(command)) {
            co_await seconds(wait->seconds);
        } else if (auto* jump = dynamic_cast<const JumpCommand*>(command)) {
            // Jumping does not give up the frame, so blocks that jump in a circle need a command
            // that waits somewhere along the way.
            next = block(jump->block);
        }

        if (next) {
            // The run now counts as its new block: after a jump from A to B, isExecuting("A") no
            // longer sees this run, and A can be started again.
            r->block = next->name;
            current = next;
            index = 0;
        }
    }
    runEnded(r);
}

// Changes a declared string only. An unknown name, or one declared as a boolean, is logged and
// ignored, so a typing error cannot create a variable.
void Flowchart::setStringVariable(const std::string& name, const std::string& value) {
    ensureLoaded();
    auto it = strings_.find(name);
    if (it == strings_.end()) {
        log::warning("{0}: no string variable \"{1}\" to set", source_, name);
        return;
    }
    it->second = value;
}

// An unknown name gives an empty text and a warning, so callers cannot tell it from a variable
// that is empty.
std::string Flowchart::getStringVariable(const std::string& name) {
    ensureLoaded();
    auto it = strings_.find(name);
    if (it == strings_.end()) {
        log::warning("{0}: no string variable \"{1}\"", source_, name);
        return {};
    }
    return it->second;
}

void Flowchart::setBooleanVariable(const std::string& name, bool value) {
    ensureLoaded();
    auto it = booleans_.find(name);
    if (it == booleans_.end()) {
        log::warning("{0}: no boolean variable \"{1}\" to set", source_, name);
        return;
    }
    it->second = value;
}

bool Flowchart::getBooleanVariable(const std::string& name) {
    ensureLoaded();
    auto it = booleans_.find(name);
    if (it == booleans_.end()) {
        log::warning("{0}: no boolean variable \"{1}\"", source_, name);
        return false;
    }
    return it->second;
}

// Replaces each {$name} by the variable's value. For "Hi {$who}!" with who set to "Bo", open is 3
// and close is 8, so the name is the 3 characters from 5 on and the result is "Hi Bo!". Unknown
// names stay as written. Inserted values are not searched again, so a value containing {$...}
// cannot cause a loop.
std::string Flowchart::substitute(const std::string& text) {
    ensureLoaded();
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find("{$", at);
        // When there is no opening, close becomes npos too, so one test covers both a missing
        // opening and a missing brace.
        size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) break;
        std::string name = text.substr(open + 2, close - open - 2);
        out += text.substr(at, open - at);
        if (auto s = strings_.find(name); s != strings_.end())
            out += s->second;
        else if (auto b = booleans_.find(name); b != booleans_.end())
            out += b->second ? "true" : "false";
        else
            out += text.substr(open, close + 1 - open);
        at = close + 1;
    }
    // Adds the text after the last variable, including an unclosed "{$" just as it stands.
    return out + text.substr(std::min(at, text.size()));
}

// Searches in file order without following jumps, so this need not be the line a player sees
// first. The command belongs to blocks_, and the pointer is invalid after the next load().
SayCommand* Flowchart::firstSay() {
    ensureLoaded();
    for (auto& b : blocks_)
        for (auto& c : b.commands)
            if (auto* say = dynamic_cast<SayCommand*>(c.get())) return say;
    return nullptr;
}

SayDialog* Flowchart::activeSayDialog() {
    // The search runs only while the handle is empty, either because none was assigned or because
    // the dialog is gone. What it finds is kept for later calls, and the result may still be null.
    if (!sayDialog) sayDialog = Engine::current().findObjectOfType<SayDialog>(true);
    return sayDialog.get();
}

MenuDialog* Flowchart::activeMenuDialog() {
    if (!menuDialog) menuDialog = Engine::current().findObjectOfType<MenuDialog>(true);
    return menuDialog.get();
}

void Flowchart::reflect(TypeBuilder<Flowchart>& t) {
    t.field("file", &Flowchart::file);
    t.field("sayDialog", &Flowchart::sayDialog);
    t.field("menuDialog", &Flowchart::menuDialog);
    // The quoted name is the one used for calls by name and need not match the C++ one:
    // ExecuteBlock leads to ExecuteBlockByName.
    t.method("ExecuteBlock", &Flowchart::ExecuteBlockByName);
    t.method("StopAllBlocks", &Flowchart::stopAllBlocks);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Flowchart, "Flowchart")
