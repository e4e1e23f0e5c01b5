// The checkpoints and chapter 1's reset of them.
#include "game/exploration/zones/checkpoints.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/where.h"

// Ties each checkpoint's number to its place under the parent and to the number in the progress
// record. Awake first rebuilds the sibling list and derives SaveInt from it, and only then
// compares SaveInt with the record to decide whether to move the player. The trigger later writes
// the same SaveInt back, so both ends rely on the children keeping their order. ResetPlayData_CH1
// works on the same shared record.
void SavePoint::awake() {
    savePoints.clear();
    engine::Transform* parent = transform().parent();
    if (!parent) {
        // A checkpoint outside a parent is a set of its own, numbered 0.
        engine::log::error("{0}: a checkpoint has no parent to number it among; it counts as 0",
                           where(*this));
        savePoints.emplace_back(&gameObject());
    } else {
        // Each child takes a slot, whether or not it is a checkpoint, so adding or reordering
        // children shifts the numbers that existing saves refer to.
        for (engine::Transform* child : parent->children()) savePoints.emplace_back(&child->gameObject());
    }
    // Replaces whatever SaveInt held before: the third child becomes 2.
    for (size_t i = 0; i < savePoints.size(); ++i)
        if (savePoints[i].get() == &gameObject()) SaveInt = static_cast<int>(i);

    if (DataManager::playData.SavePoint != SaveInt) return;
    if (!player) {
        engine::log::error("{0}: the checkpoint has no player to put on itself", where(*this));
        return;
    }
    player->transform().setPosition(transform().position());
    if (playerAni) playerAni->setFloat("Direction", static_cast<float>(startFacingDirection));
    // Must follow the player's move, since the camera copies the player's new position.
    if (engine::Camera* camera = engine::Camera::main())
        camera->transform().setPosition(player->transform().position());
}

void SavePoint::onTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The last checkpoint touched wins, even a lower one: walking back from 3 to 1 stores 1.
    DataManager::playData.SavePoint = SaveInt;
    DataManager::SaveData();
}

void SavePoint::reflect(engine::TypeBuilder<SavePoint>& t) {
    t.field("startFacingDirection", &SavePoint::startFacingDirection)
        .field("player", &SavePoint::player)
        .field("playerAni", &SavePoint::playerAni)
        .field("SaveInt", &SavePoint::SaveInt);
}

void ResetPlayData_CH1::start() {
    DataManager::playData.SavePoint = 0;
    DataManager::playData.SpiderSetPoint = false;
    DataManager::SaveData();
}

ENGINE_REGISTER_COMPONENT(SavePoint)
ENGINE_REGISTER_COMPONENT(ResetPlayData_CH1)
