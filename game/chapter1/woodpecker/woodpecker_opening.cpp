// The woodpecker class's opening walk and the first sight of the fat boy.
#include "game/chapter1/woodpecker/woodpecker_opening.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

// ---- WoodStartMove ------------------------------------------------------------------------------------

void WoodStartMove::awake() {
    // The player's controller stays off through the opening: this walk moves the player by itself.
    if (player) player->setEnabled(false);
}

// A missing player is logged but does not stop the opening: StartMove guards its uses of the
// handle, and walkTo reads a speed of 0 and places the object at each point instead of walking it
// there.
void WoodStartMove::start() {
    if (!player) engine::log::error("{0}: no player is set, so the opening has no one to walk", where(*this));
    startRoutine(StartMove());
}

// The two bools are set as opposites, so the animator never holds both states. With no child 0 or
// no animator on it, the walk goes on without animation.
void WoodStartMove::animate(bool walking) {
    if (transform().childCount() == 0) return;
    if (auto* a = transform().child(0)->gameObject().getComponent<engine::Animator>()) {
        a->setBool("Idle", !walking);
        a->setBool("Move", walking);
    }
}

// Walks in local coordinates and returns when the point is reached, so StartMove can await it
// between two animate calls. The speed is read once per walk.
engine::Routine WoodStartMove::walkTo(Vec3 point) {
    const float speed = player ? player->P_MoveSpeed() : 0;
    if (speed <= 0) {
        // A step of zero length would never bring the loop below to its end, and the opening would
        // hang with the controller off.
        engine::log::error("{0}: the player has no walking speed; it is put at ({1}, {2})", where(*this),
                           point.x, point.y);
        transform().setLocalPosition(point);
        co_return;
    }
    while (!engine::nearlyEqual(transform().localPosition(), point)) {
        // The routine resumes once per physics step, so the distance uses the fixed step time. At
        // a speed of 4 and a step of 0.02 s it moves 0.08 a step, and the last step stops at the
        // point.
        co_await engine::nextPhysicsStep();
        const float step = speed * engine::Engine::current().time().fixedDeltaTime();
        transform().setLocalPosition(engine::moveTowards(transform().localPosition(), point, step));
    }
    // The loop ends when the position is nearly equal; this removes the small remainder.
    transform().setLocalPosition(point);
}

engine::Routine WoodStartMove::StartMove() {
    if (player) player->AnimPlaying = true;
    // Tracking stops before the glide below, so that following the player does not pull against
    // it. The camera is looked up anew after each wait and no pointer is kept across one.
    if (PlayerCamera* camera = PlayerCamera::onMainCamera()) camera->stopTracking = true;
    co_await engine::endOfFrame();
    ch1::closeJournal();
    co_await engine::seconds(1);
    // The glide takes 1 second and the next wait is as long, so tracking comes back when the
    // glide's time is over.
    if (PlayerCamera* camera = PlayerCamera::onMainCamera()) camera->MoveCameraPosition(kCameraAtButton, 1);
    co_await engine::seconds(1);
    // The camera follows the player again while the first line shows.
    if (PlayerCamera* camera = PlayerCamera::onMainCamera()) camera->stopTracking = false;
    co_await story::playDialogue("啄木鳥班起始");
    animate(true);
    co_await walkTo(kAtButton);
    animate(false);
    co_await story::playDialogue("啄木鳥班起始2");
    animate(true);
    // Order 11 over 9 keeps the player's sprite drawn above its shadow on the way back.
    if (playerSprite) playerSprite->sortingOrder = 11;
    if (shadow) shadow->sortingOrder = 9;
    co_await walkTo(kBackFromButton);
    ch1::bringJournalBack();
    animate(false);
    // This line is set and not awaited, unlike the two before it, so the controller comes back
    // without waiting for it to close.
    if (const engine::Handle<GameMain> hub = GameMain::instance()) hub->ObjDialogSet("啄木鳥班起始3");
    if (player) {
        player->setEnabled(true);
        player->AnimPlaying = false;
    }
    // Only this component goes; the object is the player's own and stays.
    engine::Engine::current().destroy(this);
}

void WoodStartMove::reflect(engine::TypeBuilder<WoodStartMove>& t) {
    t.field("player", &WoodStartMove::player)
        .field("playerSprite", &WoodStartMove::playerSprite)
        .field("shadow", &WoodStartMove::shadow);
}

ENGINE_REGISTER_COMPONENT(WoodStartMove)

// ---- ForcusFatboy -------------------------------------------------------------------------------------

void ForcusFatboy::onTriggerEnter2D(engine::Collider2D& other) {
    // Trigger is set only after all three checks, so a contact by another collider, or one while
    // no player is set, does not use up the single showing.
    if (Trigger || !other.gameObject().compareTag("Player") || !player) return;
    Trigger = true;
    player->StopAction();
    startRoutine(forcusFatboy());
}

engine::Routine ForcusFatboy::forcusFatboy() {
    // The handles are copied for the length of the routine and tested again after waits, since
    // either object may go in the meantime.
    const engine::Handle<Player_n> p = player;
    const engine::Handle<PlayerCamera> camera = PC;
    p->AnimPlaying = true;
    ch1::closeJournal();
    if (camera) camera->setEnabled(false);
    // The walk in progress ends on the player's own cell.
    p->ChangeToCurrentPos();
    co_await engine::seconds(0.5);
    if (!camera) {
        engine::log::error("{0}: no follow camera is set, so the fat boy is not shown", where(*this));
    } else {
        // The glide takes 1.5 s of the 2 s wait, so the zoom starts half a second after the camera
        // has come to rest.
        camera->MoveCameraPosition(kFatBoyView, 1.5);
        co_await engine::seconds(2);
        // The zoom is counted from the original size, not the current one: an original size of 5
        // goes to 2.65, and the way back restores exactly 5.
        if (camera) camera->ControlOrthographicSize(camera->oriOrthographicSize() - kZoomIn, 1.5);
        co_await engine::seconds(1.5);
    }
    co_await story::playDialogue("初見胖同學");
    co_await engine::seconds(0.25);
    if (camera && p) {
        // Only y follows the player; x stays on the fat boy's column. The glide and the zoom both
        // take 1.5 s, the length of the wait below, so following is enabled after they are done.
        camera->MoveCameraPosition({kFatBoyView.x, p->transform().localPosition().y, -10}, 1.5);
        camera->ControlOrthographicSize(camera->oriOrthographicSize(), 1.5);
    }
    co_await engine::seconds(1.5);
    ch1::bringJournalBack();
    if (camera) camera->setEnabled(true);
    if (p) {
        // A stop that no walk took (the player stood still) would cut the next walk short.
        if (!p->P_Moving()) p->ResumeAction();
        p->AnimPlaying = false;
    }
    engine::Engine::current().destroy(&gameObject());
}

void ForcusFatboy::reflect(engine::TypeBuilder<ForcusFatboy>& t) {
    t.field("PC", &ForcusFatboy::PC).field("player", &ForcusFatboy::player);
}

ENGINE_REGISTER_COMPONENT(ForcusFatboy)
