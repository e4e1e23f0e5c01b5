// BattleSceneManager: the monster duels' entry and exit. For now only the flag that says a duel runs, which
// the journal and the follow camera read; the hub itself comes with the battle code.
#pragma once

#include "engine/scene/scene.h"

class BattleSceneManager {
  public:
    // True from a duel's entry to its exit; cleared by every scene load.
    static inline engine::SceneStatic<bool> isBattling{false};
};
