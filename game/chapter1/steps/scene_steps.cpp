// The chapter-1 scripts' shared steps.
#include "game/chapter1/steps/scene_steps.h"

#include "engine/core/log.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/journal/note_button.h"

namespace ch1 {

// Supplies guards and awaitable walks that a script chains: clickRefused before anything changes,
// then walkOrRedirect and arrive, or walkTo where any end of the walk will do. The waits poll the
// player through a Handle once per physics step, so a player who is destroyed ends them.
bool clickRefused(const Player_n* player, bool busy, bool gripMatters) {
    if (!player || player->AnimPlaying || busy) return true;
    // A press while a line runs would start a second dialogue over it.
    if (walking::pointerOverJournal() || walking::dialogueRuns()) return true;
    // A player who grips a child but stands still passes, so the calling script has to deal with
    // the child before it starts a walk.
    return gripMatters && player->P_IsDragging() && player->P_Moving();
}

void closeJournal() {
    if (NoteButton* journal = NoteButton::current()) journal->DiaNoteClose(true);
}

void bringJournalBack() {
    if (NoteButton* journal = NoteButton::current()) journal->DiaNoteFadeIn();
}

void walkOrRedirect(Player_n& player, engine::Vec3 target) {
    if (player.P_Moving())
        player.ChangeTargerPosition(target);
    else
        player.Move(target);
}

engine::Routine arrive(engine::Handle<Player_n> player, engine::Vec3 point, std::string what) {
    // The walk must already be running: with the player at rest elsewhere the wait has nothing to
    // hold it and the warning below follows.
    auto away = [player, point] {
        return player && player->P_Moving() &&
               !engine::nearlyEqual(player->transform().localPosition(), point);
    };
    co_await engine::physicsStepsWhile(away);
    if (player && !engine::nearlyEqual(player->transform().localPosition(), point)) {
        const engine::Vec3 at = player->transform().localPosition();
        engine::log::warning("{0}: the walk to ({1}, {2}) ended at ({3}, {4}); going on from there", what,
                             point.x, point.y, at.x, at.y);
    }
}

engine::Routine untilStill(engine::Handle<Player_n> player) {
    auto moving = [player] { return player && player->P_Moving(); };
    co_await engine::physicsStepsWhile(moving);
}

engine::Routine walkTo(engine::Handle<Player_n> player, engine::Vec3 target) {
    if (!player) co_return;
    player->Move(target);
    co_await untilStill(player);
}

}  // namespace ch1
