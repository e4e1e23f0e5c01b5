// The test prop.
#include "game/chapter1/zones/last_level.h"

#include "engine/core/log.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/player/player_n.h"

// Each press starts a routine that orders the walk, waits for the arrival and only then turns the
// player.
void LastLevel::onMouseDown() {
    if (player) startRoutine(IntoLastLevel());
}

engine::Routine LastLevel::IntoLastLevel() {
    player->Move(kCell);
    co_await ch1::arrive(player, kCell, "LastLevel");
    // The player may have gone during the wait, so the handle is tested again before use.
    if (!player) co_return;
    player->DirectionSet(transform().localPosition());
    co_await engine::seconds(0.25);
    engine::log::info("LastLevel");
}

void LastLevel::reflect(engine::TypeBuilder<LastLevel>& t) {
    t.field("player", &LastLevel::player);
}

ENGINE_REGISTER_COMPONENT(LastLevel)
