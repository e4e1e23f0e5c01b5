// The player's sound relay.
#include "game/exploration/player/player_audio_controller.h"

#include "engine/runtime/engine.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/audio/audio_player.h"

// Adds up the time that PlayWalkingAudio_Player compares and resets, while the named sounds pass
// straight to audioPlayer without looking at the timer. With no audioPlayer set, requests are
// dropped but the footstep timing goes on.
void PlayerAudioController::update() {
    delayTimer += engine::Engine::current().time().deltaTime();
}

void PlayerAudioController::PlayAudio(std::string audioName) {
    if (audioPlayer) audioPlayer->PlayAudio(audioName);
}

void PlayerAudioController::PlayAudio_Player(std::string audioName) {
    PlayAudio(std::move(audioName));
}

void PlayerAudioController::PlayWalkingAudio_Player() {
    // Hidden in a doll pile the steps are silent, and the gap since the last one goes on growing.
    if (player_n && player_n->P_IsInDolls()) return;
    if (delayTimer > 0.1f) PlayAudio("Player Walking Sound");
    // Reset even when the step was too early to sound, so calls arriving every 0.06 s keep each
    // other silent; a sound needs a real gap of more than 0.1 s before its own call.
    delayTimer = 0;
}

void PlayerAudioController::reflect(engine::TypeBuilder<PlayerAudioController>& t) {
    t.field("player_n", &PlayerAudioController::player_n)
        .field("audioPlayer", &PlayerAudioController::audioPlayer)
        .method("PlayAudio", &PlayerAudioController::PlayAudio)
        .method("PlayAudio_Player", &PlayerAudioController::PlayAudio_Player)
        .method("PlayWalkingAudio_Player", &PlayerAudioController::PlayWalkingAudio_Player);
}

ENGINE_REGISTER_COMPONENT(PlayerAudioController)
