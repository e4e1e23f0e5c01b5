// Tells the journal when either player controller is held still, so that the book stays shut.
#include "engine/runtime/scene_instance.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/player_second.h"
#include "game/foundation/journal/journal_hooks.h"

namespace {
engine::SceneInstance<Player_n> chapterOnePlayer;
engine::SceneInstance<Player_Second> laterPlayer;

bool playerLocked() {
    engine::Handle<Player_n> first = chapterOnePlayer.get();
    engine::Handle<Player_Second> second = laterPlayer.get();
    return (first && first->AnimPlaying) || (second && second->AnimPlaying);
}

[[maybe_unused]] const bool installed = (JournalHooks::playerLocked = playerLocked, true);
}  // namespace
