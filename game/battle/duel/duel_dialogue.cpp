// The duels' dialogue waits.
#include "game/battle/duel/duel_dialogue.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/foundation/story/game_main.h"

// Follows a dialogue through the hub's `charting` flag: first until it rises, then until it falls.
// sayAndWait sets the dialogue before it waits.
bool dialogueRunning() {
    engine::Handle<GameMain> hub = GameMain::instance();
    return hub && hub->charting;
}

engine::Routine waitDialogue() {
    engine::Handle<GameMain> hub = GameMain::instance();
    if (!hub) co_return;
    const double asked = engine::Engine::current().gameTimeNow();
    auto notYet = [hub] { return hub && !hub->charting; };
    while (notYet()) {
        // The 1 s limit covers the start only; a dialogue that is running may last as long as it
        // needs.
        if (engine::Engine::current().gameTimeNow() - asked > 1) {
            engine::log::warning("A duel waited 1 s for a dialogue that did not start; going on");
            co_return;
        }
        co_await engine::nextPhysicsStep();
    }
    // The hub is tested on each step too, so losing it ends the wait.
    auto talking = [hub] { return hub && hub->charting; };
    co_await engine::physicsStepsWhile(talking);
}

engine::Routine sayAndWait(std::string key) {
    engine::Handle<GameMain> hub = GameMain::instance();
    if (!hub) {
        engine::log::warning("A duel would say \"{0}\", but the scene has no dialogue hub", key);
        co_return;
    }
    hub->ObjDialogSet(key);
    auto wait = waitDialogue();
    co_await std::move(wait);
}
