// The steps the chapter-1 scene scripts share around the player: the click guard of a script's object, the
// journal closed around a sequence and brought back after it, and the walks a script waits on. A wait for
// the player to stand on an exact point also ends when the walk has ended elsewhere (the path was lost, the
// walk was refused), so that a script never keeps the player locked for good; it logs that and goes on as
// if the player had arrived.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/routine.h"

class Player_n;

namespace ch1 {

// The click guard: a press on a script's object is refused while the player is locked, while the pointer
// is over the journal, while a dialogue runs, while the script is busy and, with `gripMatters`, while the
// player grips a child and moves. Refused too without a player.
bool clickRefused(const Player_n* player, bool busy, bool gripMatters = true);

// Closes the journal before a sequence (its icon fades out) and brings it back after one; nothing in a
// scene without a journal.
void closeJournal();
void bringJournalBack();

// Starts a walk of the player to the cell of the target, or, while a walk runs, turns that walk towards it.
void walkOrRedirect(Player_n& player, engine::Vec3 target);

// Waits, once per physics step, until the player stands exactly on `point`. Ends too once no walk runs and
// the player stands elsewhere; it logs that, naming `what`, and the script goes on.
engine::Routine arrive(engine::Handle<Player_n> player, engine::Vec3 point, std::string what);

// Waits, once per physics step, while the player walks or pushes.
engine::Routine untilStill(engine::Handle<Player_n> player);

// Walks the player to the cell of the target and waits until the walk has ended.
engine::Routine walkTo(engine::Handle<Player_n> player, engine::Vec3 target);

}  // namespace ch1
