// What the patrolling teachers, the monsters and the passers-by do alike: their facing codes and how they
// turn, the patrol loop's next stop, the grid cell a guard holds, the hidden-in-dolls test, the sight line
// and its blockers, and the trace events of a notice and a catch.
//
// Facing codes of guards and passers-by: down 0, right 1, up 2, left 3 (the player controllers number them
// otherwise). A guard's vision child is turned by the code × 90 degrees, so that its area, drawn for a guard
// facing down, turns with it.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/trace.h"

class Node;
class NodeManager;

namespace guard {

constexpr int kDown = 0, kRight = 1, kUp = 2, kLeft = 3;

// The facing of a walk towards its next node, by the dominant axis of the difference; down when neither
// dominates (the node is the walker's own cell).
int stepFacing(engine::Vec3 from, engine::Vec3 goal);
// A teacher turning to a point: by the dominant axis (a difference of 0 counts as positive); nothing when
// |dx| = |dy|, so that the facing stays.
std::optional<int> teacherFacing(engine::Vec3 from, engine::Vec3 goal);
// A monster or a passer-by turning to a point, v = normalised (goal - from): |v.x| > |v.y| gives right for
// v.x >= 0, else left; otherwise v.x != v.y gives up for v.y >= 0, else down; v.x = v.y (an up-right or
// down-left diagonal, or the point underfoot) gives nothing, so that the facing stays.
std::optional<int> monsterFacing(engine::Vec3 from, engine::Vec3 goal);
// The code facing the other way.
int opposite(int code);

// Shows a facing: the animator int "Direction" and the vision child's angle; either may be missing.
void showFacing(int code, engine::Animator* anim, engine::GameObject* vision);
// Restarts the animator's current state on its first layer from the beginning (replayed every step, this
// holds the first frame).
void restartState(engine::Animator* anim);

// The patrol's stop after `count` in a loop of `waypoints` stops and the home point: 0, 1, ... n - 1, n
// (the home point), 0, ...
int nextStop(int count, int waypoints);
// The point of stop `count`, going on past waypoints that are gone (`count` moves on with it): a waypoint's
// position in the world (or, `local`, in its parent), or the home point for the last stop.
engine::Vec3 stopPoint(const std::vector<engine::Handle<engine::GameObject>>& waypoints, int& count,
                       engine::Vec3 home, bool local = false);

// A player resting in a doll pile is hidden: in a doll cell and on its cell centre (closer than 0.00001).
bool hiddenInDolls(bool inDolls, engine::Vec3 position);

// Whether anything blocks the line from one point to another: a solid collider whose tag is none of
// `seeThrough`.
bool sightBlocked(engine::Vec3 from, engine::Vec3 to, std::initializer_list<std::string_view> seeThrough);

// Loads the active scene again from its start: by its build index, or by its name for a scene outside
// the build list.
void reloadActiveScene();

// Counts the walks of a guard that are under way while it lives (a stopped routine ends its count too).
class WalkCount {
  public:
    explicit WalkCount(int& walks) : walks_(&walks) { ++*walks_; }
    WalkCount(const WalkCount&) = delete;
    WalkCount& operator=(const WalkCount&) = delete;
    ~WalkCount() { --*walks_; }

  private:
    int* walks_;
};

// The grid cell a guard holds (Node.isEnemy): the cell it walks into, or the one it stands on. Moving the
// hold clears the cell held before, so that no cell the guard left or skipped stays marked.
class CellHold {
  public:
    // Holds the cell at that point (nothing off the grid), letting go of the one held before.
    void hold(engine::Vec3 position);
    // A step of a walk: lets go of the cell held and of the one under the guard, and holds the goal's.
    void step(engine::Vec3 under, engine::Vec3 goal);
    void release();

  private:
    Node* cell_ = nullptr;
    engine::Handle<NodeManager> grid_;  // the cell's grid; a cell of a grid that is gone is never touched
};

// A guard has noticed the player: its object's name and kind ("teacher" or "monster").
extern const engine::TraceEvent<2> kGuardNotice;
// A guard's catch has come to its end (the teacher's fade and reload, the monster's duel).
extern const engine::TraceEvent<2> kPlayerCaught;

}  // namespace guard
