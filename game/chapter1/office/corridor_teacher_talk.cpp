// The second corridor's teacher.
#include "game/chapter1/office/corridor_teacher_talk.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {
// Where the camera climbs to (up to her), and how far down it comes back.
constexpr Vec3 kUpTheCorridor{2, 10.65f, -10};
// This is a local height, not a point: the descent ends on the first step at or below it, so the
// camera may rest a little under 3.
constexpr float kBackDown = 3;
}  // namespace

// A missing handle returns before Trigger is set, so a later entry can try again. Once the talk
// has started, further entries are ignored.
void Corridor2TeacherTalk::onTriggerEnter2D(engine::Collider2D& other) {
    if (Trigger || !other.gameObject().compareTag("Player")) return;
    if (!player || !PCamera || !teacher) {
        engine::log::error("{0}: the corridor's end needs the player, the camera and the teacher",
                           where(*this));
        return;
    }
    // Set before the routine starts, because the talk lasts many frames and the player could enter
    // the zone again meanwhile.
    Trigger = true;
    startRoutine(StartTeacherTalk());
}

// The talk is one sequence spread over many frames. It locks the player first and never unlocks
// him, since it ends with the scene change or his removal.
engine::Routine Corridor2TeacherTalk::StartTeacherTalk() {
    player->AnimPlaying = true;
    player->ChangeToCurrentPos();
    ch1::closeJournal();
    co_await story::playDialogue("走廊二結尾0");
    co_await engine::seconds(0.25);
    // The dialogue and the pause let other code run, so the handles checked on entry are tested
    // again before they are dereferenced.
    if (!player || !PCamera || !teacher) co_return;

    player->DirectionSet(teacher->transform().localPosition());
    co_await story::hubFree();
    teacher->setActive(true);
    // The camera component is off while this routine writes the camera's transform itself, and it
    // is not switched on again here.
    PCamera->setEnabled(false);
    co_await engine::seconds(0.5);

    engine::Transform& camera = PCamera->transform();
    // Each physics step covers at most 0.3 units and the last one lands on the target. From (2, 3,
    // -10) the climb of 7.65 units takes 26 steps. A camera already at that height skips the loop.
    while (camera.localPosition().y < kUpTheCorridor.y) {
        camera.setLocalPosition(engine::moveTowards(camera.localPosition(), kUpTheCorridor, 0.3f));
        co_await engine::nextPhysicsStep();
    }
    co_await engine::seconds(0.5);

    if (auto* anim = teacher->getComponent<engine::Animator>()) anim->play("Talk2");
    const Vec3 up = transform().up();
    // The descent subtracts this axis, so only a positive y lowers the camera and lets the loop
    // below end.
    if (up.y > 0) {
        const float step = engine::Engine::current().time().fixedDeltaTime();
        // The speed is 3 units per second along the axis. With an upright zone and a step of 0.02
        // s, each pass lowers the camera by 0.06: from 10.65 it takes 128 passes and stops at
        // about 2.97.
        while (camera.localPosition().y > kBackDown) {
            camera.setLocalPosition(camera.localPosition() - up * (3 * step));
            co_await engine::nextPhysicsStep();
        }
    } else {
        // A zone turned so that its up axis does not climb would pan the camera away for good.
        engine::log::error("{0}: the zone's up axis does not point up the corridor; the camera stays",
                           where(*this));
    }

    co_await story::playDialogue("走廊二結尾");
    co_await engine::seconds(0.15);
    if (!player) co_return;
    engine::Transform& body = player->transform();
    // DirectionSet takes a point to face, so one unit against the zone's up axis turns him down
    // the corridor.
    player->DirectionSet(body.localPosition() - up);
    if (engine::Animator* sprite = player->Anim()) {
        sprite->setBool("Idle", false);
        sprite->setBool("Run", true);
    }
    if (const engine::Handle<Fade> fade = Fade::instance()) fade->FadeOutToNextLevel(0.25f);
    // He runs down the corridor until the scene changes, or he is out of it.
    const engine::Handle<Player_n> runner = player;
    // The target keeps his current x and has y and z at 0. The step is 0.1 units per frame, so
    // from y = 3 he needs about 30 frames.
    for (;;) {
        co_await engine::endOfFrame();
        // The body reference belongs to the runner's object, so the handle must be tested after
        // each wait, before the transform is touched.
        if (!runner) co_return;
        const Vec3 at = body.localPosition();
        const Vec3 out{at.x, 0, 0};
        body.setLocalPosition(engine::moveTowards(at, out, 0.1f));
        if (engine::nearlyEqual(body.localPosition(), out)) break;
    }
    // Reached only by the break above, in the same frame in which the runner was found alive.
    engine::Engine::current().destroy(&runner->gameObject());
}

void Corridor2TeacherTalk::reflect(engine::TypeBuilder<Corridor2TeacherTalk>& t) {
    t.field("player", &Corridor2TeacherTalk::player)
        .field("PCamera", &Corridor2TeacherTalk::PCamera)
        .field("teacher", &Corridor2TeacherTalk::teacher)
        .field("Trigger", &Corridor2TeacherTalk::Trigger);
}

ENGINE_REGISTER_COMPONENT(Corridor2TeacherTalk)
