// The named-sound player and its volume ramps.
#include "game/foundation/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"
#include "game/foundation/audio/random_effectors.h"

// Finds sounds by name among the children's audio sources and plays, stops, measures or fades
// them. Calls by name go through playable, which searches the list built here on first use; for an
// unknown or inactive sound they do nothing, and the length is 0. The fades all end in
// CrossFadeVolume, which runs VolumeRamp as a routine over several frames.
const std::vector<AudioPlayer::AudioObject>& AudioPlayer::audioObj() {
    if (!_listed) {
        // A separate flag, not an empty list, marks the scan as done, so a player without sounds
        // does not search its children on each call.
        _listed = true;
        for (engine::Transform* child : transform().children()) {
            engine::GameObject& o = child->gameObject();
            if (auto* source = o.getComponent<engine::AudioSource>()) _audioObj.push_back({&o, source});
        }
    }
    return _audioObj;
}

engine::AudioSource* AudioPlayer::playable(const std::string& audioName) {
    for (const AudioObject& record : audioObj()) {
        // A destroyed child leaves an empty handle, which is skipped before its name is read.
        if (!record.obj || record.obj->name != audioName) continue;
        // Only the first sound of a name is ever addressed, even when it cannot play.
        engine::AudioSource* source = record.audioSource.get();
        return source && source->isActiveAndEnabled() ? source : nullptr;
    }
    return nullptr;
}

void AudioPlayer::PlayAudio(const std::string& audioName) {
    engine::AudioSource* source = playable(audioName);
    if (!source) return;
    // Both effectors are optional and run before play, so the sound starts with the new values.
    if (auto* pitch = source->getComponent<RandomPitchEffector>()) pitch->SettingRandomPitch();
    if (auto* volume = source->getComponent<RandomVolumeEffector>()) volume->SettingRandomVolume();
    source->play();
}

void AudioPlayer::StopAudio(const std::string& audioName) {
    if (engine::AudioSource* source = playable(audioName)) source->stop();
}

float AudioPlayer::AudioLength(const std::string& audioName) {
    engine::AudioSource* source = playable(audioName);
    if (!source || !source->clip) return 0;
    // A 3 second clip at pitch 1.5 lasts 2 seconds. The pitch is the current one, and PlayAudio
    // may draw another, so measure after starting the sound.
    return static_cast<float>(source->clip->length()) / source->pitch();
}

void AudioPlayer::FadeInAudio(const std::string& audioName, float reachTime) {
    CrossFadeAudio(audioName, 1, reachTime);
}

void AudioPlayer::FadeOutAudio(const std::string& audioName, float reachTime) {
    CrossFadeAudio(audioName, 0, reachTime);
}

void AudioPlayer::CrossFadeAudio(const std::string& audioName, float to, float reachTime) {
    if (engine::AudioSource* source = playable(audioName)) CrossFadeVolume(source, to, reachTime);
}

void AudioPlayer::CrossFadeVolume(engine::AudioSource* audio, float to, float reachTime) {
    startRoutine(VolumeRamp(audio, to, reachTime));
}

// The source is held as a handle because it may be destroyed while the ramp waits between frames.
engine::Routine AudioPlayer::VolumeRamp(engine::Handle<engine::AudioSource> audio, float to,
                                        float reachTime) {
    if (!audio) co_return;
    engine::Engine& e = engine::Engine::current();
    const float from = audio->volume;
    const double start = e.gameTimeNow();
    while (e.gameTimeNow() - start < reachTime) {
        co_await engine::endOfFrame();
        if (!audio) co_return;
        // Fading from 0.8 to 0 over 2 seconds, the volume is 0.6 after 0.5 seconds (k = 0.25). The
        // last frame usually lands past the end, and the clamp then makes k exactly 1, so the ramp
        // finishes on the target.
        const float k = std::clamp(static_cast<float>((e.gameTimeNow() - start) / reachTime), 0.0f, 1.0f);
        audio->volume = std::lerp(from, to, k);
    }
    // Stopping waits until the ramp is over, so the sound is not cut while still audible.
    if (to == 0 && audio) audio->stop();
}

void AudioPlayer::reflect(engine::TypeBuilder<AudioPlayer>& t) {
    t.method("PlayAudio", &AudioPlayer::PlayAudio);
    t.method("StopAudio", &AudioPlayer::StopAudio);
}
ENGINE_REGISTER_COMPONENT(AudioPlayer)
