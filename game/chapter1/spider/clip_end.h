// Whether an animator's clip has run out: the cutscenes wait on a value that their clip ends on exactly (an
// alpha, a sprite, a position), and also stop waiting once that clip has played to its end elsewhere, so a
// wrong key never holds the scene for good.
#pragma once

#include "engine/animation/animator.h"

namespace ch1 {

// True once the state playing on the animator's first layer is a clip that does not loop and has played to
// its end; false for a looping state, while it plays, and without an enabled animator.
inline bool clipRanOut(const engine::Animator* anim) {
    if (!anim || !anim->isActiveAndEnabled()) return false;
    const engine::AnimatorStateInfo state = anim->currentStateInfo(0);
    return !state.name.empty() && !state.loop && state.normalizedTime >= 1;
}

}  // namespace ch1
