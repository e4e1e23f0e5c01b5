// What the duels ask of the chapter-2 scene scripts without knowing them (the arrows run from the chapters
// to the battles): the classroom's after-win routine of the lion duel, the hall's after-debate routine, the
// Cupid quest's turn after a won duel and a spectator's shake. The scenes hold these scripts' objects in the
// battle components' fields (`lionBattle`, `plot_Hall`, `cupiEvent`, `People`); the chapter-2 area sets the
// hooks from a static initialiser. Until it does, each operation logs that it is not there and does
// nothing.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

struct Chapter2Hooks {
    // LionBattle.BattleFinished() on the classroom's lead-in object.
    static inline void (*lionBattleFinished)(engine::GameObject& lionBattle) = nullptr;
    // Plot_Hall.BattleFinished(): the hall director's routine on its object, which the debate starts on its
    // own object.
    static inline engine::Routine (*hallBattleFinished)(engine::GameObject& plotHall) = nullptr;
    // Cupid.Monster_InLove_HatingPlayer() on the Cupid quest's object.
    static inline void (*cupidMonsterInLoveHatingPlayer)(engine::GameObject& cupid) = nullptr;
    // AudiencesMove on a spectator's object: isPlaying = true, shakingTime = the given length,
    // shakingCounter = 0.
    static inline void (*audienceShake)(engine::GameObject& spectator, float shakingTime) = nullptr;

    // The calls the battles make; each logs and does nothing while its hook is unset.
    static void LionBattleFinished(engine::GameObject& lionBattle);
    static engine::Routine HallBattleFinished(engine::GameObject& plotHall);
    static void CupidMonsterInLoveHatingPlayer(engine::GameObject& cupid);
    static void AudienceShake(engine::GameObject& spectator, float shakingTime);
};
