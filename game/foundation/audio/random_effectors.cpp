// The random pitch and volume effectors.
#include "game/foundation/audio/random_effectors.h"

#include "game/foundation/util/random.h"

// Draws a random value from randomRange and writes it to the sibling audio source, as pitch in one
// component and as volume in the other. AudioPlayer::PlayAudio calls both just before it starts a
// sound.
void RandomPitchEffector::SettingRandomPitch() {
    if (engine::AudioSource* source = _audioSource.get())
        source->setPitch(Random::Range(randomRange.x, randomRange.y));
}

void RandomPitchEffector::reflect(engine::TypeBuilder<RandomPitchEffector>& t) {
    t.field("randomRange", &RandomPitchEffector::randomRange);
    t.method("SettingRandomPitch", &RandomPitchEffector::SettingRandomPitch);
}
ENGINE_REGISTER_COMPONENT(RandomPitchEffector)

void RandomVolumeEffector::SettingRandomVolume() {
    // Overwrites the volume an earlier ramp left behind, so with the default range a sound faded
    // to 0 is heard again on its next play.
    if (engine::AudioSource* source = _audioSource.get())
        source->volume = Random::Range(randomRange.x, randomRange.y);
}

void RandomVolumeEffector::reflect(engine::TypeBuilder<RandomVolumeEffector>& t) {
    t.field("randomRange", &RandomVolumeEffector::randomRange);
    t.method("SettingRandomVolume", &RandomVolumeEffector::SettingRandomVolume);
}
ENGINE_REGISTER_COMPONENT(RandomVolumeEffector)
