// The chapter's ending at the gate.
#include "game/chapter1/spider/level1_end.h"

#include "engine/core/log.h"
#include "game/chapter1/spider/clip_end.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/util/where.h"

// Collects the components the ending works with from the assigned objects, before the routine that
// reads them starts.
void Level1End::start() {
    if (slapAnim) slapAudio = slapAnim->gameObject().getComponent<engine::AudioSource>();
    if (teacher) teacherAnim = teacher->getComponent<engine::Animator>();
    if (player) {
        hurtAnim = player->getComponent<engine::Animator>();
        playerSprite = player->getComponent<engine::SpriteRenderer>();
    }
    if (!teacherAnim || !hurtAnim || !playerSprite || !hurt)
        engine::log::error("{0}: the child, his hurt picture or the teacher is missing", where(*this));
    startRoutine(EndAnimStart());
}

// Compares the pictures by path, so two references to the same picture match. If the renderer, its
// sprite or the hurt picture is missing, the answer is false.
bool Level1End::showsHurt() const {
    return playerSprite && playerSprite->sprite && hurt && playerSprite->sprite->path() == hurt->path();
}

// Plays the ending as one chain in which each line is finished before the next movement begins.
// Two of its waits depend on what a clip has reached instead of on a fixed time: the child's hurt
// picture and the teacher's place.
engine::Routine Level1End::EndAnimStart() {
    const engine::Handle<Fade> fade = Fade::instance();
    co_await Fade::endOfFramesWhileFading(fade);

    if (mainMusicAudioSource) mainMusicAudioSource->play();
    co_await engine::seconds(0.5);

    if (hurtAnim) {
        hurtAnim->setEnabled(true);
        hurtAnim->setTrigger("MoveToFather");
    }
    co_await story::playDialogue("一章結局0");

    // No wait stands between the music's stop and the changes below, so the silence, the slap and
    // the child's reaction fall together.
    if (mainMusicAudioSource) mainMusicAudioSource->stop();
    if (slapAudio) slapAudio->play();
    if (slapAnim) slapAnim->setEnabled(true);
    if (hurtAnim) hurtAnim->setBool("hurt", true);
    if (Father) Father->setEnabled(true);
    if (player)
        if (engine::Transform* second = player->transform().child(0)) {
            second->setLocalPosition({0.15f, -1.55f, 0});
            second->setLocalScale({4, 3, 0});
        }

    // The child's "hurt" clip ends on the hurt picture; should it end on another, the scene goes on.
    const engine::Handle<Level1End> self(this);
    // Polled on later physics steps, so it goes through a handle and ends the wait if this
    // component is gone. Otherwise either the picture or the end of the clip ends it.
    auto notHurtYet = [self] { return self && !self->showsHurt() && !ch1::clipRanOut(self->hurtAnim.get()); };
    co_await engine::physicsStepsWhile(notHurtYet);
    // The wait does not tell which condition ended it, so the picture is checked again.
    if (!showsHurt())
        engine::log::warning("{0}: the child's clip ended without his hurt picture; going on", where(*this));
    co_await engine::seconds(0.5);

    co_await story::playDialogue("一章結局1");

    if (teacherAnim) teacherAnim->play("Talk3");
    // The same kind of wait for the teacher: it ends on arrival, within a tolerance as positions
    // are floats, when \"Talk3\" has run out, or when the teacher no longer exists.
    auto walking = [self] {
        return self && self->teacher &&
               !engine::nearlyEqual(self->teacher->transform().position(), kTeacherPlace) &&
               !ch1::clipRanOut(self->teacherAnim.get());
    };
    co_await engine::physicsStepsWhile(walking);
    if (teacher && !engine::nearlyEqual(teacher->transform().position(), kTeacherPlace)) {
        const engine::Vec3 at = teacher->transform().position();
        engine::log::warning("{0}: the teacher's \"Talk3\" ended at ({1}, {2}); going on", where(*this), at.x,
                             at.y);
    }

    // The three switches happen without a wait between them, so Father2 takes over from the other
    // two at once.
    if (Father0) Father0->setEnabled(false);
    if (Father) Father->setEnabled(false);
    if (Father2) Father2->setEnabled(true);
    co_await engine::seconds(0.5);

    co_await story::playDialogue("一章結局2");

    // Reported before the fade starts, since the fade leads out of this scene.
    AchievementController::ReportAchievement("Tessaloom.Chapter_1_Finished", 100);
    if (const engine::Handle<Fade> out = Fade::instance()) out->FadeOutToNextLevel(0.25f);
}

void Level1End::reflect(engine::TypeBuilder<Level1End>& t) {
    t.field("player", &Level1End::player)
        .field("teacher", &Level1End::teacher)
        .field("Father0", &Level1End::Father0)
        .field("Father", &Level1End::Father)
        .field("Father2", &Level1End::Father2)
        .field("hurt", &Level1End::hurt)
        .field("slapAnim", &Level1End::slapAnim)
        .field("mainMusicAudioSource", &Level1End::mainMusicAudioSource);
}

ENGINE_REGISTER_COMPONENT(Level1End)
