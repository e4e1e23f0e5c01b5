// The boot component.
#include "game/foundation/boot/initialized_settings.h"

#include "engine/audio/audio_source.h"
#include "engine/system/system.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/text/text_tables.h"

// Prepares the run in two stages: waking loads the save data and reads the text tables, and
// starting then upgrades the settings, applies the volume and saves. The order matters, as the
// second stage works on the records the first has loaded.
void InitializedSettings::awake() {
    engine::system::setSleepTimeout(engine::system::SleepTimeout::Never);
    DataManager::LoadData();
    // The dialogue's tables are read here, once for the run, so that no scene's first line waits on them.
    textTable<StoryDialogue>();
    textTable<DialogueOption>();
    textTable<UI>();
}

void InitializedSettings::UpgradeSettings(SettingData& settings) {
    const float current = DataManager::currentSaveDataVersion;
    // A record already at the current version leaves here, so a volume of 0 stored in it is kept.
    if (settings.saveDataVersion == current) return;
    if (settings.saveDataVersion <= current && settings.AudioListener_volume == 0)
        settings.AudioListener_volume = 5.0f / 7.0f;
    settings.saveDataVersion = current;
}

void InitializedSettings::start() {
    UpgradeSettings(DataManager::settingData);
    const SettingData& settings = DataManager::settingData;
    // Muting silences the listener without touching the stored volume, which is still there when
    // the mute is lifted.
    engine::AudioListener::setVolume(settings.Mute ? 0.0f : settings.AudioListener_volume);
    DataManager::playData.sceneToHere = true;
    DataManager::SaveData();
}

ENGINE_REGISTER_COMPONENT(InitializedSettings)
