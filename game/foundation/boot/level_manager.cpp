// Level bookkeeping.
#include "game/foundation/boot/level_manager.h"

#include <algorithm>

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/foundation/save/data_manager.h"

// Writes the active scene's index and chapter into the progress record on waking and saves it,
// unless the scene opts out. Between 16 and 24 the chapter is never lowered: entering index 20
// turns chapter 1 into 2 but leaves chapter 3 alone.
int LevelManager::ChapterAfterEntering(int buildIndex, int chapter) {
    if (buildIndex >= 16 && buildIndex <= 24) return chapter <= 1 ? 2 : chapter;
    if (buildIndex >= 25) return 3;
    return chapter;
}

void LevelManager::awake() {
    if (dontSaveLevel) return;
    engine::Scene* scene = engine::Engine::current().scenes().activeScene();
    int index = scene ? scene->buildIndex() : -1;
    PlayData& play = DataManager::playData;
    play.CurrentLevel = index;
    // CurrentLevel may go down but HighestLevel only rises: entering index 5 after 12 leaves them
    // at 5 and 12.
    play.HighestLevel = std::max(play.HighestLevel, index);
    play.firstInGame = true;
    play.Chapter = ChapterAfterEntering(index, play.Chapter);
    DataManager::SaveData();
}

void LevelManager::reflect(engine::TypeBuilder<LevelManager>& t) {
    t.field("dontSaveLevel", &LevelManager::dontSaveLevel);
}

ENGINE_REGISTER_COMPONENT(LevelManager)
