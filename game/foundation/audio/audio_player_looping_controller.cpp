// The looping controller of a sound player.
#include "game/foundation/audio/audio_player_looping_controller.h"

#include "engine/runtime/engine.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/util/random.h"

// Counts the time since the last play and, once it passes loopTime plus the current jitter, has
// the sibling AudioPlayer play a name picked at random. The flag startLooping gates all of this:
// start and StartLooping set it, StopLooping clears it, and update tests it first.
AudioPlayer* AudioPlayer_LoopingController::audioPlayer() {
    return _audioPlayer.get();
}

void AudioPlayer_LoopingController::StartLooping() {
    startLooping = true;
    loopingTimer = 0;
    // Without jitter, the first sound comes one plain loopTime after this call.
    randomIndex = 0;
}

void AudioPlayer_LoopingController::StopLooping() {
    startLooping = false;
}

void AudioPlayer_LoopingController::start() {
    // Only ever switches looping on, so a startLooping already set stays set.
    if (loopingOnStart) startLooping = true;
}

void AudioPlayer_LoopingController::update() {
    if (!startLooping) return;
    loopingTimer += engine::Engine::current().time().deltaTime();
    if (loopingTimer <= loopTime + randomIndex) return;
    // Draws the jitter for the next wait: with loopTime 1 and an interval of 0.5, waits vary
    // between 0.5 and 1.5 seconds.
    randomIndex = Random::Range(-loopTimeRandomInterval, loopTimeRandomInterval);
    // Reset before the checks below, so an empty list is tried once per interval and not on each
    // frame.
    loopingTimer = 0;
    const int count = static_cast<int>(audioNames.size());
    AudioPlayer* player = audioPlayer();
    if (count == 0 || !player) return;
    player->PlayAudio(count == 1 ? audioNames[0] : audioNames[Random::Range(0, count)]);
}

void AudioPlayer_LoopingController::reflect(engine::TypeBuilder<AudioPlayer_LoopingController>& t) {
    using T = AudioPlayer_LoopingController;
    t.field("audioNames", &T::audioNames)
        .names(engine::NameKind::Sound)
        .field("loopingOnStart", &T::loopingOnStart)
        .field("loopTime", &T::loopTime)
        .field("loopTimeRandomInterval", &T::loopTimeRandomInterval)
        .field("startLooping", &T::startLooping)
        .field("loopingTimer", &T::loopingTimer)
        .field("randomIndex", &T::randomIndex);
    t.method("StartLooping", &T::StartLooping).method("StopLooping", &T::StopLooping);
}
ENGINE_REGISTER_COMPONENT(AudioPlayer_LoopingController)
