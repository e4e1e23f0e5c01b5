// The duel demo's trigger.
#include "game/battle/duel/duel_demo.h"

#include "game/battle/duel/battle_scene_manager.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/stealth/enemy_ai_monster.h"
#include "game/foundation/boot/fade.h"

// Checks each physics step whether the demo's duel may begin, and hands it to the hub once. With a
// player, distance decides; without one, the end of the fade does.
void DuelDemoTrigger::fixedUpdate() {
    if (fired_ || !hub || BattleSceneManager::isBattling) return;
    if (player) {
        const engine::Vec3 at = player->transform().position();
        // A player already held by something else is left alone and tried again on the next step.
        if (player->AnimPlaying || engine::Vec2::distance(at.xy(), transform().position().xy()) > reach)
            return;
        player->AnimPlaying = true;
        player->ChangeTargerPosition(Player_Second::Correction(at));
    } else if (engine::Handle<Fade> fade = Fade::instance(); fade && fade->fading()) {
        return;
    }
    // Set before the hub is called, so that later steps return at the top.
    fired_ = true;
    if (monster)
        hub->IntoBattle(kind, monster.get());
    else
        hub->IntoBattle(kind);
}

void DuelDemoTrigger::reflect(engine::TypeBuilder<DuelDemoTrigger>& t) {
    t.field("hub", &DuelDemoTrigger::hub)
        .field("player", &DuelDemoTrigger::player)
        .field("monster", &DuelDemoTrigger::monster)
        .field("kind", &DuelDemoTrigger::kind)
        .field("reach", &DuelDemoTrigger::reach);
}

ENGINE_REGISTER_COMPONENT(DuelDemoTrigger)
