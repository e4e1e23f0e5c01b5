// BattleSceneManager: tells the journal and the follow camera while a duel runs, so that the book stays shut
// and the camera leaves the arena to the battle.
#include "game/battle/duel/battle_scene_manager.h"

#include "game/exploration/camera/camera_hooks.h"
#include "game/foundation/journal/journal_hooks.h"

namespace {
bool battling() {
    return BattleSceneManager::isBattling;
}
[[maybe_unused]] const bool installed =
    (JournalHooks::battling = battling, CameraHooks::battling = battling, true);
}  // namespace
