// The office's opening line and the teacher's entrance.
#include "game/chapter1/office/first_speak.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/stealth/enemy_ai.h"
#include "game/exploration/stealth/guard.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {
// The player's way up the left aisle, and the teacher's stops: the door, the aisle, beside the doll pile.
constexpr Vec3 kAisle{1.5f, 10.5f, 0}, kHiding{1.5f, 16.5f, 0};
// All the stops share x = 1.5 with the player's points, so both walk one column. kBeside is one
// unit above kHiding, which is why he must step aside before she comes down.
constexpr Vec3 kDoor{1.5f, 29.5f, 0}, kInside{1.5f, 26.5f, 0}, kBeside{1.5f, 17.5f, 0};
// Turning her towards a point this far below makes her face down the office.
constexpr Vec3 kDownTheOffice{0, -999, 0};
}  // namespace

// With no checkpoint the opening line plays and the zone stays ready for the entrance. Otherwise
// the state that the entrance would leave behind is set up at once: teacher at her post, sight on,
// zone off.
void FirstSpeak::start() {
    if (DataManager::playData.SavePoint <= 0) {
        // Her sight stays off until she has come in and taken her post.
        if (see) see->setActive(false);
        startRoutine(startChat());
        return;
    }
    // A checkpoint was reached: the entrance is over already.
    if (see) see->setActive(true);
    if (teacher) {
        if (const engine::Handle<NodeManager> grid = NodeManager::instance()) {
            // The old node is looked up from her current position, so this must come before she is
            // moved; afterwards the lookup would find the post and the old node would stay marked.
            if (Node* was = grid->GetNode(teacher->transform().position())) was->isEnemy = false;
            if (Node* post = grid->GetNode(kPost)) post->isEnemy = true;
        }
        teacher->transform().setPosition(kPost);
        teacher->DirectionSet(kDownTheOffice);
    } else {
        engine::log::error("{0}: the office has no teacher to put at her post", where(*this));
    }
    // With the collider off, the player cannot set off the entrance when continuing from a
    // checkpoint.
    if (auto* zone = getComponent<engine::BoxCollider2D>()) zone->setEnabled(false);
}

// The player stays locked from the first frame until the line is over, and the line waits for the
// fade so that it does not play over a dark picture.
engine::Routine FirstSpeak::startChat() {
    if (player) player->AnimPlaying = true;
    co_await engine::endOfFrame();
    ch1::closeJournal();
    const engine::Handle<Fade> fade = Fade::instance();
    co_await Fade::endOfFramesWhileFading(fade);
    co_await story::playDialogue("導師辦公室_Start");
    ch1::bringJournalBack();
    if (player) player->AnimPlaying = false;
}

// The handles are checked before Trigger is set, so a failed check does not use up the entrance.
// Once it is set, walking through the zone again does nothing.
void FirstSpeak::onTriggerEnter2D(engine::Collider2D& other) {
    if (Trigger || !other.gameObject().compareTag("Player")) return;
    if (!player || !teacher) {
        engine::log::error("{0}: the entrance needs the player and the teacher", where(*this));
        return;
    }
    Trigger = true;
    startRoutine(startEvent());
}

// This changes only her animation: 0 freezes the current frame while she stands, 1 lets it run.
// Each walk in startEvent is therefore bracketed by a call with 1 and a call with 0.
void FirstSpeak::setTeacherSpeed(float speed) {
    if (teacher && teacher->anim) teacher->anim->speed = speed;
}

// The target is taken by value because the routine outlives the call that starts it. Without a
// teacher it finishes at once, so the scene goes on instead of hanging.
engine::Routine FirstSpeak::teacherWalk(Vec3 to) {
    if (teacher) co_await teacher->Move(to);
}

// The offset is added to her own position to make a point to face. Only its direction counts: (0,
// -90, 0) and (0, -1, 0) both turn her down.
void FirstSpeak::teacherLooks(Vec3 offset) {
    if (teacher) teacher->DirectionSet(teacher->transform().position() + offset);
}

void FirstSpeak::playerLooks(Vec3 offset) {
    if (player) player->DirectionSet(player->transform().position() + offset);
}

// The glide eases out: each physics step covers 2.5% of the distance left. It would never quite
// arrive that way, so it stops within 1 unit. From 10 units away that takes 91 steps. Without a
// camera or a point it ends immediately and the scene carries on.
engine::Routine FirstSpeak::glideCamera() {
    if (!playerCamera || !cameraPoint) co_return;
    engine::Transform& camera = playerCamera->transform();
    // The target lies 10 units in front of the point along z, so that the camera does not end up
    // in the plane it looks at. The distance test ignores z.
    const Vec3 target = cameraPoint->transform().position() - Vec3{0, 0, 10};
    auto far = [&camera, target] { return engine::Vec2::distance(camera.position().xy(), target.xy()) > 1; };
    while (far()) {
        const Vec3 at = camera.position();
        camera.setPosition(at + (target - at) * 0.025f);
        co_await engine::nextPhysicsStep();
    }
}

// The trigger has already checked the player for the first lines. After the waits the handles are
// tested again at each use, so a lost object skips its own part and the rest still plays.
engine::Routine FirstSpeak::startEvent() {
    player->AnimPlaying = true;
    player->ChangeToCurrentPos();
    ch1::closeJournal();
    co_await ch1::untilStill(player);
    co_await ch1::walkTo(player, kAisle);
    co_await ch1::walkTo(player, kHiding);
    co_await engine::seconds(0.5);

    // The camera glides to the door, and she walks in.
    if (playerCamera) playerCamera->setEnabled(false);
    // The camera component is off here, since it must not move the camera during the glide; it
    // comes back on once she is walking down the aisle.
    co_await glideCamera();
    if (teacherWalkAudioSource) {
        // A blend of 0 makes the steps plain 2D sound, heard equally at any distance, so her
        // approach is audible from far away. After her first line the blend returns to 1 and
        // distance counts again.
        teacherWalkAudioSource->spatialBlend = 0;
        teacherWalkAudioSource->volume = 0.5f;
    }
    setTeacherSpeed(1);
    co_await teacherWalk(kDoor);
    setTeacherSpeed(0);
    if (teacher) guard::restartState(teacher->anim.get());
    teacherLooks({0, -90, 0});
    co_await story::playDialogue("導師辦公室_First0");

    if (teacherWalkAudioSource) {
        teacherWalkAudioSource->spatialBlend = 1;
        teacherWalkAudioSource->volume = 1;
    }
    // Her walk down the aisle runs on while the player looks round; the next one waits for it.
    const engine::RoutineHandle inside = startRoutine(teacherWalk(kInside));
    setTeacherSpeed(1);
    co_await engine::seconds(0.5);
    if (playerCamera) playerCamera->setEnabled(true);
    co_await engine::seconds(0.5);

    playerLooks({-1, 0, 0});
    co_await engine::seconds(0.5);
    playerLooks({1, 0, 0});
    co_await engine::seconds(0.5);
    playerLooks({-1, 0, 0});
    co_await engine::seconds(0.1);
    co_await story::playDialogue("導師辦公室_First1");
    playerLooks({0, 1, 0});
    co_await story::playDialogue("導師辦公室_First2");

    // The rabbit doll beckons him into its pile.
    if (DollAnim) {
        DollAnim->play("End3");
        if (player) player->DirectionSet(DollAnim->transform().position());
    }
    co_await story::playDialogue("導師辦公室_First3");

    // He steps one unit to the right, from x = 1.5 to 2.5 if he still stands at kHiding, and
    // leaves the aisle to her. The step is not waited for; the matching move to the left after her
    // last line brings him back.
    if (player) player->Move(player->transform().position() + Vec3{1, 0, 0});
    // Her first walk must be over before the next begins, or two routines would move her at the
    // same time.
    co_await inside;
    co_await teacherWalk(kBeside);
    setTeacherSpeed(0);
    co_await engine::seconds(0.5);
    teacherLooks({1, 0, 0});
    co_await engine::seconds(0.5);
    teacherLooks({-1, 0, 0});
    co_await engine::seconds(0.5);
    teacherLooks({0, -1, 0});
    co_await story::playDialogue("導師辦公室_First4");

    // The animation runs again before she walks and is frozen once she has reached her post, where
    // she turns to face down the office.
    setTeacherSpeed(1);
    co_await teacherWalk(kPost);
    setTeacherSpeed(0);
    if (teacher) teacher->DirectionSet(kDownTheOffice);
    co_await story::playDialogue("導師辦公室_First5");

    if (player) player->Move(player->transform().position() - Vec3{1, 0, 0});
    // The count is reset while her sight is still off, so it starts afresh with the stealth part.
    // Her sight comes on last, after the player has been unlocked and can move.
    enemyAI::ResetFoundPlayerNum();
    ch1::bringJournalBack();
    if (player) player->AnimPlaying = false;
    if (see) see->setActive(true);
}

// Trigger is exposed along with the object handles, so a scene that sets it to true starts with
// the entrance already used up.
void FirstSpeak::reflect(engine::TypeBuilder<FirstSpeak>& t) {
    t.field("player", &FirstSpeak::player)
        .field("teacher", &FirstSpeak::teacher)
        .field("teacherWalkAudioSource", &FirstSpeak::teacherWalkAudioSource)
        .field("playerCamera", &FirstSpeak::playerCamera)
        .field("cameraPoint", &FirstSpeak::cameraPoint)
        .field("DollAnim", &FirstSpeak::DollAnim)
        .field("see", &FirstSpeak::see)
        .field("Trigger", &FirstSpeak::Trigger);
}

ENGINE_REGISTER_COMPONENT(FirstSpeak)
