// The player's outline mask.
#include "game/exploration/player/player_shadow.h"

// Keeps the mask object matched to the player each frame, in lateUpdate; without a player sprite
// it is left as it was.
void PlayerShadow::start() {
    SelfMask = getComponent<engine::SpriteMask>();
}

void PlayerShadow::lateUpdate() {
    if (!player) return;
    if (SelfMask) SelfMask->sprite = player->sprite;
    // The flip is done by scale, replacing any other scale here.
    transform().setLocalScale({player->flipX ? -1.0f : 1.0f, 1, 1});
    if (playerTransform) transform().setPosition(playerTransform->transform().position());
}

void PlayerShadow::reflect(engine::TypeBuilder<PlayerShadow>& t) {
    t.field("player", &PlayerShadow::player).field("playerTransform", &PlayerShadow::playerTransform);
}

ENGINE_REGISTER_COMPONENT(PlayerShadow)
