// The rainbow class's entrance, tour, gap hint, push fix and tunnel.
#include "game/chapter1/rainbow/rainbow_class.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/rainbow/approach_cell.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {

// Compares the tag of the object that carries the collider, so two colliders on the same player
// object both pass; the zones below therefore need their own running flags.
bool isPlayer(const engine::Collider2D& other) {
    return other.gameObject().compareTag("Player");
}

}  // namespace

void StartMove::start() {
    startRoutine(Enter());
}

// Holds the player through AnimPlaying from before the first wait until the first line has been
// said, so every path to the end has to clear it again. The journal is closed for the same stretch
// and brought back just before control returns.
engine::Routine StartMove::Enter() {
    const engine::Handle<Player_n> p = playern;
    if (p) p->AnimPlaying = true;
    co_await engine::endOfFrame();
    ch1::closeJournal();
    if (SelfAnim) {
        SelfAnim->setBool("Idle", false);
        SelfAnim->setBool("Move", true);
    }
    // Down through the door at two cells a second.
    while (transform().localPosition().y > 12) {
        co_await engine::nextPhysicsStep();
        const float step = engine::Engine::current().time().fixedDeltaTime();
        transform().setLocalPosition(transform().localPosition() - Vec3{0, step * 2, 0});
    }
    // Past the door the sprites stop reacting to its mask and take their order inside the room,
    // the player (12) in front of the shadow (9).
    for (auto [sprite, order] : {std::pair{Player.get(), 12}, std::pair{Shadow.get(), 9}}) {
        if (!sprite) continue;
        sprite->sortingOrder = order;
        sprite->maskInteractionMode = engine::MaskInteraction::None;
    }
    if (Door) Door->play("DoorDown");
    if (SelfAnim) {
        SelfAnim->setBool("Idle", true);
        SelfAnim->setBool("Move", false);
    }
    co_await engine::seconds(0.5);
    if (p) p->DirectionSet({10, 20, 0});
    co_await engine::seconds(0.35);
    co_await story::playDialogue("彩虹班起始");
    ch1::bringJournalBack();
    if (p) {
        // Without a rotation this goal is (0, -500, 0), far below the room, so it lies downwards
        // from wherever the player stands.
        p->DirectionSet(transform().up() * -500);
        p->AnimPlaying = false;
    }
}

void StartMove::reflect(engine::TypeBuilder<StartMove>& t) {
    t.field("playern", &StartMove::playern)
        .field("Door", &StartMove::Door)
        .field("SelfAnim", &StartMove::SelfAnim)
        .field("Player", &StartMove::Player)
        .field("Shadow", &StartMove::Shadow);
}

void StartSpeck::start() {
    camera();
}

// Finds the follow camera once and keeps it. While none has been found each call searches again,
// so the call in start() is only an early attempt, and the result can be null.
PlayerCamera* StartSpeck::camera() {
    if (!playerCamera && gameMain) playerCamera = gameMain->getComponent<PlayerCamera>();
    if (!playerCamera) playerCamera = PlayerCamera::onMainCamera();
    return playerCamera.get();
}

void StartSpeck::onTriggerEnter2D(engine::Collider2D& other) {
    if (!isPlayer(other) || speaking_) return;
    // A walk ends at its next cell; a player standing still keeps no stop for its next walk.
    if (player && player->P_Moving()) player->StopAction();
    startRoutine(Speak());
}

// Runs once per zone: speaking_ is not cleared, because the zone's object is destroyed at the end.
// The player's position is read only after the walk has come to rest, so the first camera stop
// matches where the player really stands.
engine::Routine StartSpeck::Speak() {
    speaking_ = true;
    const engine::Handle<Player_n> p = player;
    if (p) p->AnimPlaying = true;
    ch1::closeJournal();
    if (p && p->P_Moving()) p->ChangeToCurrentPos();
    co_await engine::seconds(0.25);
    co_await ch1::untilStill(p);
    const engine::Handle<PlayerCamera> cam = camera();
    if (!cam) engine::log::error("{0}: no follow camera, so the tour only talks", where(*this));
    // Tracking is switched off before each move, or the follow would compete with it, and stays
    // off until the tour ends. Every call is followed by a wait as long as its reachTime, so that
    // a line starts when the camera has arrived.
    auto look = [cam](Vec3 to, float reachTime) {
        if (!cam) return;
        cam->stopTracking = true;
        cam->MoveCameraPosition(to, reachTime);
    };
    auto face = [p](Vec3 goal) {
        if (p) p->DirectionSet(goal);
    };
    const Vec3 at = p ? p->transform().position() : Vec3{};
    look({at.x, 7, -10}, 1);
    co_await engine::seconds(1);
    co_await story::playDialogue("彩虹班起始2");
    face({17, 9, 0});
    look({cam ? cam->Max.x : 0, 7, -10}, 1);
    co_await engine::seconds(1);
    co_await story::playDialogue("彩虹班起始3");
    face({-7, 9, 0});
    look({cam ? cam->Min.x : 0, 7, -10}, 1);
    co_await engine::seconds(1);
    co_await story::playDialogue("彩虹班起始4");
    // Brings the camera back over the player before tracking resumes: a player at (9, 5, 0) gives
    // the goal (9, 5, -10).
    look((p ? p->transform().localPosition() : Vec3{}) - Vec3{0, 0, 10}, 0.5f);
    co_await engine::seconds(0.5);
    face(transform().up() * -500);
    co_await engine::seconds(0.25);
    co_await story::playDialogue("彩虹班起始5");
    ch1::bringJournalBack();
    if (p) p->AnimPlaying = false;
    if (cam) cam->stopTracking = false;
    engine::Engine::current().destroy(&gameObject());
}

void StartSpeck::reflect(engine::TypeBuilder<StartSpeck>& t) {
    t.field("player", &StartSpeck::player).field("gameMain", &StartSpeck::gameMain);
}

void CloseGapChat::onTriggerEnter2D(engine::Collider2D& other) {
    if (isPlayer(other) && !hinting_) startRoutine(GapTip());
}

engine::Routine CloseGapChat::GapTip() {
    const engine::Handle<Player_n> p = player;
    // A player gripping a child, or about to, gets no hint. Leaving before hinting_ is set keeps
    // the zone ready for the next entry.
    if (!p || p->P_ToDraging() || p->P_IsDragging()) co_return;
    // A hint while another line runs would stack up behind it; it comes again at the next entry.
    if (walking::dialogueRuns()) co_return;
    hinting_ = true;
    if (p->P_Moving()) p->ChangeToCurrentPos();
    co_await ch1::untilStill(p);
    if (p) {
        const Vec3 at = p->transform().position();
        // The goal lies one unit to the side: from x = 12 it is 13, from x = 8 it is 7. At exactly
        // 10 the player turns left.
        p->DirectionSet(at + Vec3{at.x > 10 ? 1.0f : -1.0f, 0, 0});
        // The player is not held for the line.
        co_await story::playDialogue("彩虹班_靠近缺口");
    }
    // Cleared even if the player went away during the wait, so the zone can hint again.
    hinting_ = false;
}

void CloseGapChat::reflect(engine::TypeBuilder<CloseGapChat>& t) {
    t.field("player", &CloseGapChat::player);
}

// Reacts to objects tagged PlayerObj rather than to the player, and only while the player's
// horizontal lock for the keyboard is on.
void RainbowPositionFix::onTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().compareTag("PlayerObj") || fixing_) return;
    if (player && player->P_LockHorizontal_ForPC()) startRoutine(Fix());
}

engine::Routine RainbowPositionFix::Fix() {
    fixing_ = true;
    const engine::Handle<Player_n> p = player;
    co_await ch1::untilStill(p);
    // Only a child pushed towards the fix cell is pushed on, the player behind it: a player pulling it in
    // from the mat's side would have the step shove the child away from its mat.
    const engine::GameObject* child = p ? p->P_DraggedChild() : nullptr;
    const Vec3 fromFix = p ? p->transform().position() - FixPosition : Vec3{};
    const Vec3 childFromFix = child ? child->transform().position() - FixPosition : Vec3{};
    // The dot product is positive when player and child lie on the same side of the cell, and the
    // second test wants the player farther out. With the cell at 0, a child at 1 and the player at
    // 2, 2 > 0 and 4 > 1 make a push; swapped, 1 > 4 fails. Without a child the product is 0, so
    // nothing is pushed.
    const bool pushing = fromFix.x * childFromFix.x + fromFix.y * childFromFix.y > 0 &&
                         fromFix.sqrMagnitude() > childFromFix.sqrMagnitude();
    if (p && p->P_IsDragging() && pushing) {
        // The push runs as a routine of its own; the wait for the player to be still lets it
        // finish before the child is let go.
        startRoutine(p->DragMove(FixPosition));
        co_await ch1::untilStill(p);
        if (p) p->PutDownChild();
    }
    fixing_ = false;
}

void RainbowPositionFix::reflect(engine::TypeBuilder<RainbowPositionFix>& t) {
    t.field("player", &RainbowPositionFix::player).field("FixPosition", &RainbowPositionFix::FixPosition);
}

// Keeps the tunnel deaf to presses until its collider is enabled from outside.
void Tunnel::start() {
    if (auto* box = getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
}

void Tunnel::onMouseDown() {
    // A statue at exactly 7 still counts as closed, and so does a tunnel with no statue assigned.
    if (!Statue || Statue->transform().position().y <= 7) return;
    if (ch1::clickRefused(player.get(), Trigger)) return;
    const std::optional<Vec3> cell = rainbow::approachCell(player->transform().localPosition());
    if (cell) startRoutine(NextLevel(*cell));
}

// Trigger and AnimPlaying cover the walk, the lines and the question. A no clears both, so the
// tunnel can be pressed again; a yes leaves them set, so the player stays held while the scene
// fades out.
engine::Routine Tunnel::NextLevel(Vec3 cell) {
    const engine::Handle<Player_n> p = player;
    if (!p) co_return;
    // A gripped child is let go before the walk, or it would be dragged along to the tunnel.
    if (p->P_IsDragging()) p->PutDownChild();
    Trigger = true;
    p->AnimPlaying = true;
    ch1::walkOrRedirect(*p, cell);
    co_await ch1::arrive(p, cell, "The walk to the tunnel");
    if (p) p->DirectionSet(transform().localPosition());
    co_await engine::seconds(0.15);
    co_await story::playDialogue("彩虹班結尾2");
    co_await story::askQuestion("彩虹班進入洞穴");
    if (story::answer()) {
        co_await story::playDialogue("彩虹班結尾2Y");
        co_await engine::seconds(0.25);
        if (const engine::Handle<Fade> fade = Fade::instance()) fade->FadeOutToNextLevel(0.25f);
        co_return;
    }
    co_await story::playDialogue("彩虹班結尾2N");
    Trigger = false;
    if (p) p->AnimPlaying = false;
}

void Tunnel::reflect(engine::TypeBuilder<Tunnel>& t) {
    t.field("player", &Tunnel::player).field("Statue", &Tunnel::Statue);
}

ENGINE_REGISTER_COMPONENT(StartMove)
ENGINE_REGISTER_COMPONENT(StartSpeck)
ENGINE_REGISTER_COMPONENT(CloseGapChat)
ENGINE_REGISTER_COMPONENT(RainbowPositionFix)
ENGINE_REGISTER_COMPONENT(Tunnel)
