// The rules the guards and passers-by share.
#include "game/exploration/stealth/guard.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/walking.h"

namespace guard {

const engine::TraceEvent<2> kGuardNotice{"guard-notice", {"guard", "kind"}};
const engine::TraceEvent<2> kPlayerCaught{"caught", {"guard", "kind"}};

int stepFacing(engine::Vec3 from, engine::Vec3 goal) {
    const float dx = goal.x - from.x, dy = goal.y - from.y;
    if (std::abs(dx) > std::abs(dy)) return dx > 0 ? kRight : kLeft;
    if (std::abs(dy) > std::abs(dx)) return dy > 0 ? kUp : kDown;
    return kDown;
}

std::optional<int> teacherFacing(engine::Vec3 from, engine::Vec3 goal) {
    const float dx = goal.x - from.x, dy = goal.y - from.y;
    if (std::abs(dx) > std::abs(dy)) return dx >= 0 ? kRight : kLeft;
    if (std::abs(dy) > std::abs(dx)) return dy >= 0 ? kUp : kDown;
    return std::nullopt;
}

std::optional<int> monsterFacing(engine::Vec3 from, engine::Vec3 goal) {
    const engine::Vec3 v = (goal - from).normalized();
    if (std::abs(v.x) > std::abs(v.y)) return v.x >= 0 ? kRight : kLeft;
    if (v.x != v.y) return v.y >= 0 ? kUp : kDown;
    return std::nullopt;
}

int opposite(int code) {
    return code + 2 < 4 ? code + 2 : code - 2;
}

void showFacing(int code, engine::Animator* anim, engine::GameObject* vision) {
    if (anim) anim->setInt("Direction", code);
    if (vision) vision->transform().setLocalRotation(static_cast<float>(code) * 90.0f);
}

void restartState(engine::Animator* anim) {
    if (!anim || anim->layerCount() == 0) return;
    const engine::AnimatorStateInfo now = anim->currentStateInfo(0);
    if (!now.name.empty()) anim->play(now.fullPathHash, 0, 0);
}

int nextStop(int count, int waypoints) {
    return count + 1 > waypoints ? 0 : count + 1;
}

engine::Vec3 stopPoint(const std::vector<engine::Handle<engine::GameObject>>& waypoints, int& count,
                       engine::Vec3 home, bool local) {
    const int n = static_cast<int>(waypoints.size());
    while (count < n && !waypoints[count]) ++count;
    if (count >= n) return home;
    const engine::Transform& at = waypoints[count]->transform();
    return local ? at.localPosition() : at.position();
}

bool hiddenInDolls(bool inDolls, engine::Vec3 position) {
    return inDolls && engine::Vec3::distance(position, walking::correction(position)) < 0.00001f;
}

bool sightBlocked(engine::Vec3 from, engine::Vec3 to, std::initializer_list<std::string_view> seeThrough) {
    const engine::Vec2 d = to.xy() - from.xy();
    for (const engine::RaycastHit2D& hit :
         engine::Physics2D::raycastAll(from.xy(), d.normalized(), d.magnitude())) {
        if (!hit.collider || hit.isTrigger()) continue;
        const std::string& tag = hit.collider->gameObject().tag;
        if (std::none_of(seeThrough.begin(), seeThrough.end(), [&](std::string_view t) { return tag == t; }))
            return true;
    }
    return false;
}

void reloadActiveScene() {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    const engine::Scene* active = scenes.activeScene();
    if (!active) return;
    if (active->buildIndex() >= 0)
        scenes.loadScene(active->buildIndex());
    else
        scenes.loadScene(active->name());
}

void CellHold::hold(engine::Vec3 position) {
    release();
    grid_ = NodeManager::instance();
    cell_ = grid_ ? grid_->GetNode(position) : nullptr;
    if (cell_) cell_->isEnemy = true;
}

void CellHold::step(engine::Vec3 under, engine::Vec3 goal) {
    release();
    if (NodeManager* grid = NodeManager::instance())
        if (Node* cell = grid->GetNode(under)) cell->isEnemy = false;
    hold(goal);
}

void CellHold::release() {
    if (cell_ && grid_ && grid_->owns(*cell_)) cell_->isEnemy = false;
    cell_ = nullptr;
}

}  // namespace guard
