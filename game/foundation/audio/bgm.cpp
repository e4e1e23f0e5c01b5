// The music component.
#include "game/foundation/audio/bgm.h"

#include "engine/runtime/engine.h"
#include "game/foundation/save/data_manager.h"

// Looks up its audio source at start, then on each frame enables that source while the time scale
// is exactly 1 and, unless muted, writes the saved volume to the listener.
void BGM::start() {
    SelfAudio = getComponent<engine::AudioSource>();
}

void BGM::update() {
    if (engine::Engine::current().time().timeScale == 1 && SelfAudio) SelfAudio->setEnabled(true);
    if (!DataManager::settingData.Mute)
        engine::AudioListener::setVolume(DataManager::settingData.AudioListener_volume);
}

void BGM::reflect(engine::TypeBuilder<BGM>&) {}
ENGINE_REGISTER_COMPONENT(BGM)
