// Waiting for a dialogue of the scene's hub to start and to end.
#include "game/foundation/story/dialogue_wait.h"

#include "game/foundation/story/game_main.h"

engine::Routine waitForDialogue() {
    const engine::Handle<GameMain> hub = GameMain::instance();
    auto notYet = [hub] { return hub && !hub->charting; };
    co_await engine::physicsStepsWhile(notYet);
    auto talking = [hub] { return hub && hub->charting; };
    co_await engine::physicsStepsWhile(talking);
}
