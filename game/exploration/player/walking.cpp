// The walking rules both player controllers share.
#include "game/exploration/player/walking.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "game/exploration/path/node_manager.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/trace/game_events.h"
#include "game/foundation/util/misc.h"

namespace walking {

namespace {
// Signs as the facing rule counts them: zero is positive.
float sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}
}  // namespace

bool dialogueRuns() {
    GameMain* hub = GameMain::instance();
    return hub && hub->charting;
}

engine::Vec3 correction(engine::Vec3 position) {
    return {std::trunc(position.x) + 0.5f, std::trunc(position.y) + 0.5f, 0};
}

// The sign gives 1 or -1, so |sign - 1| is 0 or 2, and the vertical case adds 1. From (0, 0) to
// (-2, 1) gives 2, left; to (1, -3) gives 2 + 1 = 3, down.
std::optional<int> facing(engine::Vec3 from, engine::Vec3 goal) {
    const float dx = goal.x - from.x, dy = goal.y - from.y;
    if (std::abs(dx) > std::abs(dy)) return static_cast<int>(std::abs(sign(dx) - 1));
    if (std::abs(dy) > std::abs(dx)) return static_cast<int>(std::abs(sign(dy) - 1)) + 1;
    return std::nullopt;
}

std::optional<engine::Vec3> pointerWorldPoint() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vec2 screen = engine::Input::mousePosition();
    return camera->screenToWorldPoint({screen.x, screen.y, 0});
}

// A scene without a journal, or a journal without a canvas, counts as not covered.
bool pointerOverJournal() {
    NoteButton* journal = NoteButton::current();
    engine::Canvas* canvas = journal ? journal->selfCanvas() : nullptr;
    return canvas && Orvanne::Miscellaneous::Misc::IsPointerOverUIObject(*canvas);
}

bool tapAllowed(engine::Vec3 cellCentre) {
    // A ray of no length probes just the one point. One refusing collider is enough, whatever else
    // lies there; an empty cell is allowed.
    for (const engine::RaycastHit2D& hit : engine::Physics2D::raycastAll(cellCentre.xy(), {0, 0})) {
        if (!hit.collider) continue;
        const engine::GameObject& o = hit.collider->gameObject();
        if (!hit.isTrigger() || o.name == "button" || o.tag == "CanNotUseMove") return false;
    }
    return true;
}

bool insideKeyBounds(engine::Vec3 target, const NodeManager& grid) {
    return !(target.x > grid.numOfColumns || target.x < 0 || target.y > grid.numOfRows || target.y < 0);
}

bool insideTapBounds(engine::Vec3 point, const NodeManager& grid) {
    return point.x > 0 && point.x < grid.numOfColumns && point.y > 0 && point.y < grid.numOfRows;
}

void clearPlayerCell(engine::Vec3 position) {
    if (NodeManager* grid = NodeManager::instance())
        if (Node* cell = grid->GetNode(position)) cell->isPlayer = false;
}

void markPlayerCell(engine::Vec3 playerPosition, engine::Vec3 goal) {
    NodeManager* grid = NodeManager::instance();
    if (!grid) return;
    // Clearing comes first: when both points lie in the same cell, the other order would wipe the
    // mark just set.
    if (Node* from = grid->GetNode(playerPosition)) from->isPlayer = false;
    if (Node* to = grid->GetNode(goal)) to->isPlayer = true;
}

void reportCell(engine::Vec3 position, int& reported) {
    if (!engine::trace::active()) return;
    const engine::Handle<NodeManager> grid = NodeManager::instance();
    const int cell = grid ? grid->cellIndex(position) : -1;
    // Off the grid the last reported cell is kept, so stepping back into it is not told again.
    if (cell < 0 || cell == reported) return;
    reported = cell;
    // The index runs down the rows of one column before the next: with 8 rows, cell 19 is column
    // 2, row 3.
    kPlayerCell.emit(cell / grid->rowCount(), cell % grid->rowCount());
}

bool inDollPile(engine::Vec3 position) {
    NodeManager* grid = NodeManager::instance();
    const Node* cell = grid ? grid->GetNode(position) : nullptr;
    return cell && cell->isDolls;
}

void joinReplacedPath(NodePath& path, engine::Vec3 reached) {
    // Cells are matched by position, not by node. With a new path A, B, C and B reached, only C
    // remains; an empty path stays empty.
    const auto on = std::find_if(path.begin(), path.end(),
                                 [&](const NodeRef& n) { return engine::nearlyEqual(n->position, reached); });
    if (on != path.end())
        path.erase(path.begin(), on + 1);
    else if (path.size() == 1)
        path.clear();
}

engine::Vec3 stepTowards(engine::Vec3 position, engine::Vec3 goal, float speed) {
    // Callers take one such step after each wait for physics: at speed 3 and a delta of 0.02
    // seconds it covers 0.06.
    return engine::moveTowards(position, goal, speed * engine::Engine::current().time().deltaTime());
}

// A test with a side effect: the walk loops rely on it both to end and to put the walker in place.
bool reached(engine::Transform& walker, engine::Vec3 goal) {
    if (!engine::nearlyEqual(walker.position(), goal)) return false;
    walker.setPosition(goal);
    return true;
}

engine::Routine afterPhysicsSeconds(float seconds, std::function<void()> action) {
    float timer = 0;
    while (timer < seconds) {
        // Time is added before the wait, so with steps of 0.02 a delay of 0.25 takes 13 waits.
        // Zero seconds runs the action at once.
        timer += engine::Engine::current().time().fixedDeltaTime();
        co_await engine::nextPhysicsStep();
    }
    action();
}

engine::Routine fadeAlpha(engine::Handle<engine::SpriteRenderer> sprite, float to, float fadeTime,
                          bool zeroTimeSetsTarget) {
    if (!sprite || (fadeTime <= 0 && !zeroTimeSetsTarget)) co_return;
    auto& engine = engine::Engine::current();
    const float from = sprite->color.a;
    const double start = engine.gameTimeNow();
    for (;;) {
        co_await engine::nextPhysicsStep();
        // The sprite may have gone during the wait, so it is looked at again before each write.
        if (!sprite) co_return;
        const double elapsed = engine.gameTimeNow() - start;
        // Tested before the division below, which a fade time of zero therefore never reaches.
        if (elapsed >= fadeTime) {
            sprite->color.a = to;
            co_return;
        }
        // From 1 to 0 over 0.5 seconds, the alpha is 0.75 after 0.125 seconds.
        sprite->color.a = engine::lerp(from, to, engine::clamp01(static_cast<float>(elapsed / fadeTime)));
    }
}

}  // namespace walking
