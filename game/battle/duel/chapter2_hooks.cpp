// The chapter-2 calls of the duels, with their logged stand-ins.
#include "game/battle/duel/chapter2_hooks.h"

#include "engine/core/log.h"

namespace {
// Each duel call goes to its hook if one is set; otherwise notThere logs the operation with the
// object's name and nothing else happens. The duels can therefore make these calls without first
// asking whether a hook exists.
void notThere(const char* operation, const engine::GameObject& object) {
    engine::log::info("{0} on \"{1}\": the chapter-2 scene script is not there yet; nothing happens",
                      operation, object.name);
}
}  // namespace

void Chapter2Hooks::LionBattleFinished(engine::GameObject& lionBattle) {
    if (lionBattleFinished)
        lionBattleFinished(lionBattle);
    else
        notThere("LionBattle.BattleFinished", lionBattle);
}

engine::Routine Chapter2Hooks::HallBattleFinished(engine::GameObject& plotHall) {
    if (hallBattleFinished) return hallBattleFinished(plotHall);
    notThere("Plot_Hall.BattleFinished", plotHall);
    // An empty routine gives the caller a value to pass on, as BossBattleManager::win does with
    // startRoutine, even when no hook is set.
    return {};
}

void Chapter2Hooks::CupidMonsterInLoveHatingPlayer(engine::GameObject& cupid) {
    if (cupidMonsterInLoveHatingPlayer)
        cupidMonsterInLoveHatingPlayer(cupid);
    else
        notThere("Cupid.Monster_InLove_HatingPlayer", cupid);
}

void Chapter2Hooks::AudienceShake(engine::GameObject& spectator, float shakingTime) {
    if (audienceShake)
        audienceShake(spectator, shakingTime);
    else
        notThere("AudiencesMove.SetTimer", spectator);
}
