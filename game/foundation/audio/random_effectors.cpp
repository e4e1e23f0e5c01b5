// The random pitch and volume effectors.
#include "game/foundation/audio/random_effectors.h"

#include "game/foundation/util/random.h"

void RandomPitchEffector::SettingRandomPitch() {
    if (!_audioSource) _audioSource = getComponent<engine::AudioSource>();
    if (_audioSource) _audioSource->setPitch(Random::Range(randomRange.x, randomRange.y));
}

void RandomPitchEffector::reflect(engine::TypeBuilder<RandomPitchEffector>& t) {
    t.field("randomRange", &RandomPitchEffector::randomRange);
    t.method("SettingRandomPitch", &RandomPitchEffector::SettingRandomPitch);
}
ENGINE_REGISTER_COMPONENT(RandomPitchEffector)

void RandomVolumeEffector::SettingRandomVolume() {
    if (!_audioSource) _audioSource = getComponent<engine::AudioSource>();
    if (_audioSource) _audioSource->volume = Random::Range(randomRange.x, randomRange.y);
}

void RandomVolumeEffector::reflect(engine::TypeBuilder<RandomVolumeEffector>& t) {
    t.field("randomRange", &RandomVolumeEffector::randomRange);
    t.method("SettingRandomVolume", &RandomVolumeEffector::SettingRandomVolume);
}
ENGINE_REGISTER_COMPONENT(RandomVolumeEffector)
