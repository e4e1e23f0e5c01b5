// The scene scripts' dialogue steps.
#include "game/foundation/story/dialogue_steps.h"

#include "engine/core/log.h"
#include "engine/dialogue/flowchart.h"
#include "game/foundation/story/game_main.h"

namespace story {

namespace {

// A question is running while the flowchart's "Charting" is set.
bool asking(const engine::Handle<GameMain>& hub) {
    return hub && hub->flowchartTest && hub->flowchartTest->getBooleanVariable("Charting");
}

// The hub shows a dialogue or a question, or fades its say dialog out after an answer.
bool busy(const engine::Handle<GameMain>& hub) {
    return hub && (hub->charting || asking(hub));
}

// Waits, once per physics step, while that hub is busy.
engine::Routine whileBusy(engine::Handle<GameMain> hub) {
    auto running = [hub] { return busy(hub); };
    co_await engine::physicsStepsWhile(running);
}

}  // namespace

engine::Routine hubFree() {
    const engine::Handle<GameMain> hub = GameMain::instance();
    co_await whileBusy(hub);
}

engine::Routine playDialogue(std::string key) {
    const engine::Handle<GameMain> hub = GameMain::instance();
    if (!hub) {
        engine::log::error("Dialogue \"{0}\" is not shown: the scene has no dialogue hub", key);
        co_return;
    }
    co_await whileBusy(hub);
    if (!hub) co_return;
    // The hub shows the first line inside this call; a dialogue that shows none did not start.
    hub->ObjDialogSet(key);
    if (!hub->charting) {
        engine::log::warning("Dialogue \"{0}\" did not start; the scene goes on without it", key);
        co_return;
    }
    co_await whileBusy(hub);
}

engine::Routine askQuestion(std::string key) {
    const engine::Handle<GameMain> hub = GameMain::instance();
    if (!hub) {
        engine::log::error("Question \"{0}\" is not asked: the scene has no dialogue hub", key);
        co_return;
    }
    co_await whileBusy(hub);
    if (!hub) co_return;
    hub->systemDialogSet(key);
    if (!asking(hub)) {
        engine::log::warning("Question \"{0}\" was not asked; it counts as answered no", key);
        if (hub->flowchartTest) hub->flowchartTest->setBooleanVariable("SystemBool", false);
        co_return;
    }
    auto open = [hub] { return asking(hub); };
    co_await engine::physicsStepsWhile(open);
}

bool answer() {
    const engine::Handle<GameMain> hub = GameMain::instance();
    return hub && hub->flowchartTest && hub->flowchartTest->getBooleanVariable("SystemBool");
}

engine::Routine startedDialogueEnds(std::function<bool()> mayStillStart, std::string what) {
    const engine::Handle<GameMain> hub = GameMain::instance();
    auto notYet = [hub, mayStillStart] { return hub && !hub->charting && mayStillStart(); };
    co_await engine::physicsStepsWhile(notYet);
    if (!hub || !hub->charting) {
        engine::log::warning("{0} did not start; the scene goes on without it", what);
        co_return;
    }
    co_await whileBusy(hub);
}

engine::Routine linesShown(int count, std::string what) {
    const engine::Handle<GameMain> hub = GameMain::instance();
    auto before = [hub, count] { return hub && hub->charting && hub->nowD < count; };
    co_await engine::physicsStepsWhile(before);
    if (!hub || hub->nowD < count)
        engine::log::warning("Dialogue \"{0}\" ended before its line {1}; the scene goes on without it", what,
                             count);
}

}  // namespace story
