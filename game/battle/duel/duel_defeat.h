// The end of a lost duel, shared by the fighters' losses and a duel that cannot be fought. A monster duel:
// the picture and the sound fade to black, the defeat line plays and the scene reloads (a lost lion duel
// goes back to the corridor before the classroom, build index 21). The debate: Gao's last word, and the hall
// again.
#pragma once

#include "engine/core/routine.h"
#include "game/exploration/stealth/monster_race_type.h"

// The build index a lost lion duel returns to.
inline constexpr int kLionDefeatScene = 21;

// Fades to black over 2 s (after any fade already running), waits for it, then 0.75 s.
engine::Routine FadeOutForDefeat();
// The master volume back to the setting's (the fade took it down), unless the game is muted.
void RestoreMasterVolume();
// "教室_主角失敗" against the lion, "主角戰鬥死亡" against the others; waits for it and 0.5 s; then loads
// build index 21 after the lion, else the active scene again.
engine::Routine DefeatLineAndReload(MonsterRaceType kind);
// "禮堂_玩家失敗", then the scene again through the fade (after any fade already running).
engine::Routine DebateDefeat();
