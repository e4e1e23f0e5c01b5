// BattleSceneManager: tells the journal while a duel runs, so that the book stays shut.
#include "game/battle/duel/battle_scene_manager.h"

#include "game/foundation/journal/journal_hooks.h"

namespace {
[[maybe_unused]] const bool installed = (
    JournalHooks::battling = [] { return static_cast<bool>(BattleSceneManager::isBattling); }, true);
}
