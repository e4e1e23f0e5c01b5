// The camera-lock zones.
#include "game/exploration/zones/lock_view.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/player_second.h"
#include "game/foundation/util/where.h"

namespace {
// Takes the follow camera from the player while a walker is in the zone and hands it back
// afterwards. Entering sets stopTracking and starts the glide; leaving stops the glide and clears
// stopTracking. If a cutscene holds the player at that moment, leaving only sets releasePending_,
// and update finishes the release later.
bool isWalker(const engine::Collider2D& other) {
    return other.gameObject().compareTag("Player") || other.gameObject().compareTag("YuMing");
}
}  // namespace

PlayerCamera* LockView::playerCamera() {
    if (!_playerCamera)
        if (engine::Camera* camera = engine::Camera::main())
            _playerCamera = camera->getComponent<PlayerCamera>();
    return _playerCamera.get();
}

bool LockView::playerLocked() const {
    // An empty handle counts as not locked, so a zone needs only the player component its scene
    // uses.
    return (player_n && player_n->AnimPlaying) || (player_second && player_second->AnimPlaying);
}

void LockView::onTriggerEnter2D(engine::Collider2D& other) {
    if (!isWalker(other) || playerLocked()) return;
    PlayerCamera* camera = playerCamera();
    if (!camera) {
        engine::log::error("{0}: the main camera has no follow camera to hold", where(*this));
        return;
    }
    // Cancels a release still waiting from an earlier exit; otherwise update would let the camera
    // follow again while the player is inside.
    releasePending_ = false;
    camera->stopTracking = true;
    // Ends an earlier glide first, so that two routines never pull the camera at once.
    stopRoutine(playerCamera_MoveToPos);
    playerCamera_MoveToPos =
        startRoutine(camera->MoveCameraPosition_Coroutine({setToPos.x, setToPos.y, 0}, reachTime));
}

void LockView::onTriggerExit2D(engine::Collider2D& other) {
    if (!isWalker(other)) return;
    // Comes before the lock test, so the zone's own glide ends even when a cutscene delays the
    // release.
    stopRoutine(playerCamera_MoveToPos);
    // A cutscene running now may hold the camera itself; the hold is let go once it has released the player.
    if (playerLocked()) {
        releasePending_ = true;
        return;
    }
    if (PlayerCamera* camera = playerCamera()) camera->stopTracking = false;
}

void LockView::update() {
    if (!releasePending_ || playerLocked()) return;
    releasePending_ = false;
    if (PlayerCamera* camera = playerCamera()) camera->stopTracking = false;
}

void LockView::reflect(engine::TypeBuilder<LockView>& t) {
    t.field("player_n", &LockView::player_n)
        .field("player_second", &LockView::player_second)
        .field("setToPos", &LockView::setToPos)
        .field("reachTime", &LockView::reachTime);
}

ENGINE_REGISTER_COMPONENT(LockView)
