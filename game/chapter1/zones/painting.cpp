// The camera's look for a dialogue.
#include "game/chapter1/zones/painting.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/util/where.h"

// Borrows the camera by switching its tracking off, and gives it back when a dialogue started
// elsewhere has ended or failed to begin. The player's lock is only released here, never set, so
// whoever calls Look must have set it.
void Painting::Look() {
    startRoutine(Look_c());
}

engine::Routine Painting::Look_c() {
    if (!playerCamera) {
        engine::log::error("{0}: the look has no camera", where(*this));
        // The player is released on this exit too, or he would stay locked.
        if (player) player->AnimPlaying = false;
        co_return;
    }
    playerCamera->stopTracking = true;
    playerCamera->MoveCameraPosition(lookPos, lookTime);
    const engine::Time& clock = engine::Engine::current().time();
    const double start = clock.realtime;
    // At least one physics step is allowed, so a lookTime of 0 still leaves the dialogue a moment
    // to begin.
    const double patience = std::max<double>(lookTime, engine::Time::kPhysicsStep);
    auto mayStillStart = [&clock, start, patience] { return clock.realtime - start <= patience; };
    co_await story::startedDialogueEnds(mayStillStart, "The look's dialogue");
    if (playerCamera) {
        // A glide still running would compete with the tracking, so it is ended first.
        playerCamera->StopMoves();
        playerCamera->stopTracking = false;
    }
    if (player) player->AnimPlaying = false;
}

void Painting::reflect(engine::TypeBuilder<Painting>& t) {
    t.field("player", &Painting::player)
        .field("playerCamera", &Painting::playerCamera)
        .field("lookPos", &Painting::lookPos)
        .field("lookTime", &Painting::lookTime)
        .method("Look", &Painting::Look);
}

ENGINE_REGISTER_COMPONENT(Painting)
