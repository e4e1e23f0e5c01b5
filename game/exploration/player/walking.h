// What both player controllers do alike when they walk the grid: the cell centre of a point, the facing
// towards a goal, the pointer's world point, the tap filter, the grid bounds of keys and taps, the player's
// mark on the grid, joining a path replaced mid-walk, the doll-pile hiding delay and sprite fades.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/sprite_renderer.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/path/node.h"

class NodeManager;

namespace walking {

// A component on a child of the component's object, looked up again whenever the cached one is gone.
template <class T>
T* childComponent(const engine::Component& self, int index, engine::Handle<T>& cache) {
    if (!cache && index < self.transform().childCount())
        cache = self.transform().child(index)->gameObject().getComponent<T>();
    return cache.get();
}

// Whether the scene's dialogue hub runs a dialogue (a scene without a hub runs none).
bool dialogueRuns();

// The centre of the unit cell holding a point, (trunc(x) + 0.5, trunc(y) + 0.5, 0), cut towards zero: -0.3
// maps to 0.5 and -1.2 to -0.5.
engine::Vec3 correction(engine::Vec3 position);

// The facing code towards a goal, right 0, up 1, left 2, down 3, by the larger of |dx| and |dy| (a zero
// difference counts as positive); nothing on a tie (a diagonal, or the goal underfoot).
std::optional<int> facing(engine::Vec3 from, engine::Vec3 goal);

// The pointer's point in the world through the main camera (z is the camera's), or nothing without one.
std::optional<engine::Vec3> pointerWorldPoint();
// Whether the pointer lies over the scene's journal.
bool pointerOverJournal();

// A tap may walk into the cell at this point unless a solid collider, an object named "button" or one
// tagged "CanNotUseMove" lies there.
bool tapAllowed(engine::Vec3 cellCentre);

// Key targets may lie on the grid's bounds; taps must lie strictly inside them.
bool insideKeyBounds(engine::Vec3 target, const NodeManager& grid);
bool insideTapBounds(engine::Vec3 point, const NodeManager& grid);

// Moves the player's mark from the cell it stands on to the cell it walks into; a point off the grid has
// no cell to mark.
void markPlayerCell(engine::Vec3 playerPosition, engine::Vec3 goal);
void clearPlayerCell(engine::Vec3 position);
// Tells the run's trace the player's cell (column and row) when it is another than the one last told.
void reportCell(engine::Vec3 position, int& reported);
// Whether the cell holding a point is a doll pile.
bool inDollPile(engine::Vec3 position);

// At the arrival on `reached` after the path was replaced mid-walk: drops the new path up to that cell when
// it lies on it, or the whole path when it only held the cell the walk came from (the walk then ends
// where it arrived); otherwise the walk goes on to the new path's first cell, the one next to `reached` it
// came from, so that it never cuts across a corner.
void joinReplacedPath(NodePath& path, engine::Vec3 reached);

// One step of a walk: the position moved towards the goal by speed × the physics step, never past it.
engine::Vec3 stepTowards(engine::Vec3 position, engine::Vec3 goal, float speed);
// Whether the object stands at the goal, within the engine's tolerance for equal positions; it is then put
// exactly there, so that walks end on cell centres and not a rounding error beside them.
bool reached(engine::Transform& walker, engine::Vec3 goal);

// Waits physics steps until their durations add up to the seconds, then runs the action: a walker hides
// in a doll pile once its jump into it has played this long.
engine::Routine afterPhysicsSeconds(float seconds, std::function<void()> action);

// Fades a sprite's alpha from its present value to `to` over `fadeTime` seconds of game time, once per
// physics step, keeping its colour; the step at which the time is up sets exactly `to`. A time of zero or
// less changes nothing, unless `zeroTimeSetsTarget`, when the first step sets `to`.
engine::Routine fadeAlpha(engine::Handle<engine::SpriteRenderer> sprite, float to, float fadeTime,
                          bool zeroTimeSetsTarget);

// A tap during a walk: the walk ends at its next cell, then startWalk(point) walks to the pointer's cell.
// Nothing when that cell cannot be reached; once the walk has ended, nothing while the player is locked or a
// dialogue runs, or when the pointer's cell now refuses taps. Several may wait at once; each starts its walk
// in turn.
template <class Player, class StartWalk>
engine::Routine stopThenWalkToPointer(Player* player, StartWalk startWalk) {
    const std::optional<engine::Vec3> pointer = pointerWorldPoint();
    if (!pointer || AStar::PathCount(player->transform().position(), *pointer) == AStar::kNoPath) co_return;
    player->Stop = true;
    co_await engine::physicsStepsWhile([player] { return player->Moving; });
    if (player->AnimPlaying || dialogueRuns()) co_return;
    const std::optional<engine::Vec3> now = pointerWorldPoint();
    if (!now || !tapAllowed(correction(*now))) co_return;
    startWalk(*now);
}

}  // namespace walking
