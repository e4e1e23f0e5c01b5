// The office's end: the dolls wake and the player runs out.
#include "game/chapter1/office/end_dolls.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/random.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

// Each child gets an entry, even one without an animator, so an index in anims is also the child's
// number. Too few dolls are only logged; wake ignores the missing ones and the ending still plays.
void EndDolls::start() {
    gameMain = GameMain::instance();
    anims.clear();
    for (engine::Transform* child : transform().children())
        anims.emplace_back(child->gameObject().getComponent<engine::Animator>());
    if (anims.size() < 17)
        engine::log::error(
            "{0}: the office's end has {1} dolls; the dolls 11, 14 and 16 of its ending are missing",
            where(*this), anims.size());
}

// Entering and leaving only record where the player is; fixedUpdate decides whether that starts
// the ending.
void EndDolls::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) Close = true;
}

void EndDolls::onTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) Close = false;
}

// T latches on the first start, so walking out and back in does not start the ending again from
// the zone.
void EndDolls::fixedUpdate() {
    if (!Close || T) return;
    T = true;
    startRoutine(DollsStart());
}

// The flag is cleared before the start, so setting it once gives one run. This path does not wait
// for the player to be in the zone.
void EndDolls::update() {
    if (!trigger) return;
    trigger = false;
    startRoutine(DollsStart());
}

// Numbers past the last child and empty entries are ignored; callers pass 0 or more. The animator
// is enabled before it plays, and that enabled state also marks the doll as awake for the loop in
// DollsStart.
void EndDolls::wake(int child) {
    if (child >= static_cast<int>(anims.size()) || !anims[child]) return;
    anims[child]->setEnabled(true);
    anims[child]->play("End");
}

engine::Routine EndDolls::DollsStart() {
    const engine::Handle<Player_n> walker = player ? player->getComponent<Player_n>() : nullptr;
    if (!walker) {
        engine::log::error("{0}: the office's end has no player to walk out", where(*this));
        co_return;
    }
    engine::Transform& body = walker->transform();
    engine::Animator* sprite = walker->Anim();
    walker->AnimPlaying = true;
    ch1::closeJournal();
    walker->ChangeToCurrentPos();
    // He comes to rest before the walk to the end is ordered, so the two movements do not overlap.
    co_await ch1::untilStill(walker);
    walker->Move(kEnd);
    co_await ch1::arrive(walker, kEnd, "The office's end");
    if (!walker) co_return;

    // DirectionSet takes a point, so an offset of 10 downwards only gives the direction; its
    // length does not matter.
    walker->DirectionSet(body.localPosition() - Vec3{0, 10, 0});
    if (sprite) {
        sprite->setBool("Move", false);
        sprite->setBool("Idle", true);
    }
    if (gameMain) gameMain->ObjDialogSet("老師End");
    wake(11);
    // The numbers passed to these waits rise through one and the same dialogue: 2, 3, 4, 7, then
    // 10. A cue moved out of that order would no longer wait for its own line.
    co_await story::linesShown(2, "老師End");
    if (walker) walker->DirectionSet(body.localPosition() + Vec3{10, 0, 0});
    co_await story::linesShown(3, "老師End");
    wake(16);
    co_await story::linesShown(4, "老師End");
    wake(14);
    co_await story::linesShown(7, "老師End");
    if (walker) walker->DirectionSet(body.localPosition() - Vec3{0, 10, 0});
    co_await story::linesShown(10, "老師End");
    // Every other doll turns its head, one after another.
    for (size_t i = 0; i < anims.size(); ++i) {
        // Dolls woken by the cues are already enabled and are skipped. With 17 animated children,
        // three of them awake, 14 wake here, in at most about 1.4 seconds of pauses.
        if (!anims[i] || anims[i]->enabled()) continue;
        co_await engine::realSeconds(Random::Range(0.0f, 0.1f));
        wake(static_cast<int>(i));
    }
    co_await story::hubFree();
    if (!walker) co_return;
    if (sprite) {
        sprite->setInt("Direction", 3);
        sprite->setBool("Idle", false);
        sprite->setBool("Run", true);
    }

    if (DataManager::achievementData.teacher_foundPlayerNum == 0)
        AchievementController::ReportAchievement("Tessaloom.NotBeCaughtBy_Teacher", 100);
    // The fade starts before the run, so that the two overlap.
    if (const engine::Handle<Fade> fade = Fade::instance()) fade->FadeOutToNextLevel(1);
    // He runs down out of the office while the picture fades; he stays locked.
    const float step = engine::Engine::current().time().fixedDeltaTime();
    // The limit of 4.6 lies just above kOut's 4.5, so the loop ends without needing an exact
    // arrival. At 7 units per second and a 0.02 s step he moves 0.14 each time: from 12.5 that is
    // 57 steps, ending near 4.52. The walker is tested first because body belongs to him.
    while (walker && body.localPosition().y > 4.6f) {
        body.setLocalPosition(engine::moveTowards(body.localPosition(), kOut, 7 * step));
        co_await engine::nextPhysicsStep();
    }
}

// Only these two are set from outside; the remaining fields are filled by start or change as the
// scene runs.
void EndDolls::reflect(engine::TypeBuilder<EndDolls>& t) {
    t.field("player", &EndDolls::player).field("trigger", &EndDolls::trigger);
}

ENGINE_REGISTER_COMPONENT(EndDolls)
