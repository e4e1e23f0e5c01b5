// The chase's second character.
#include "game/chase/framework/parkour_enemy.h"

// Looks up the animator and the sounds through cached handles and hands out plain pointers that
// may be null. StartMoving and StopMoving both go through Anim and do nothing without an animator.
engine::Animator* ParkourEnemy::Anim() {
    return _anim.get();
}

::AudioPlayer* ParkourEnemy::AudioPlayer() {
    // A failed search is not remembered: it is repeated on each call until the child and its
    // component are found.
    if (!_audioPlayer)
        if (engine::Transform* child = transform().find("Audio Player"))
            _audioPlayer = child->gameObject().getComponent<::AudioPlayer>();
    return _audioPlayer.get();
}

void ParkourEnemy::StartMoving() {
    engine::Animator* anim = Anim();
    if (!anim) return;
    // Values are written only when they differ, so repeated calls leave a running animator alone.
    if (!anim->enabled()) anim->setEnabled(true);
    if (anim->speed != 1) anim->speed = 1;
}

void ParkourEnemy::StopMoving() {
    engine::Animator* anim = Anim();
    if (!anim) return;
    if (anim->enabled()) anim->setEnabled(false);
    if (anim->speed != 0) anim->speed = 0;
}

void ParkourEnemy::reflect(engine::TypeBuilder<ParkourEnemy>& t) {
    t.method("StartMoving", &ParkourEnemy::StartMoving).method("StopMoving", &ParkourEnemy::StopMoving);
}

ENGINE_REGISTER_COMPONENT(ParkourEnemy)
