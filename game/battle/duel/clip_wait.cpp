// The guarded wait on an animated value.
#include "game/battle/duel/clip_wait.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace {

// Whether the animator's current state on some layer is `state`, and that state's info.
bool inState(const engine::Animator& animator, const std::string& state, engine::AnimatorStateInfo& info) {
    for (int layer = 0; layer < animator.layerCount(); ++layer) {
        engine::AnimatorStateInfo current = animator.currentStateInfo(layer);
        if (current.isName(state)) {
            info = current;
            return true;
        }
    }
    return false;
}

}  // namespace

// Polls once per physics step, testing `reached` before the animator or the clock is looked at.
engine::Routine untilOrClipEnds(std::function<bool()> reached, engine::Handle<engine::Animator> animator,
                                std::string state, std::string what) {
    auto& engine = engine::Engine::current();
    const double started = engine.gameTimeNow();
    // Stays 0 without an animator or a clip of that name, which leaves only the extra 1 s as the
    // limit.
    float length = 0;
    if (animator)
        if (const engine::AnimationClip* clip = animator->findClip(state)) length = clip->length;
    // Remembers that the state was seen, so that a state not yet begun is not mistaken for one
    // already left.
    bool entered = false;
    while (!reached()) {
        if (animator) {
            engine::AnimatorStateInfo info;
            if (inState(*animator, state, info)) {
                entered = true;
                length = info.length;
                // normalizedTime is 1 at the end of the first play-through; a looping state has no
                // such end and is skipped here.
                if (!info.loop && info.normalizedTime >= 1) co_return;
            } else if (entered) {
                co_return;
            }
        }
        // The clock starts with the wait, so a 0.5 s clip gives up after 1.5 s.
        if (engine.gameTimeNow() - started > length + 1) {
            engine::log::warning("{0}: still not there after {1} s; going on", what, length + 1);
            co_return;
        }
        co_await engine::nextPhysicsStep();
    }
}
