// The tween system: advances every running tween once per frame, in the animation phase, in game time.
#include "engine/tween/tween.h"

#include <random>
#include <vector>

#include "engine/runtime/engine.h"

namespace engine {

namespace {

// Shakes objects around a rest position and puts them back when the time is up. Tween's static
// methods and the handles find the engine's TweenSystem through tweens() and do nothing without
// one. The system owns the list of running shakes, and animate moves each target and drops entries
// that have ended or lost their object. A handle holds just an id, looked up in that list on each
// call.
struct Shake {
    uint64_t id;
    Handle<GameObject> target;
    Vec3 rest;
    Vec3 amount;
    float duration;
    float elapsed = 0;
    bool fadeOut;
};

class TweenSystem : public EngineSystem {
  public:
    void animate(float dt) override {
        // The index moves on only when an entry stays, because erasing shifts the next one into
        // the same slot.
        for (size_t i = 0; i < shakes_.size();) {
            Shake& s = shakes_[i];
            GameObject* target = s.target.get();
            if (!target) {
                shakes_.erase(shakes_.begin() + i);
                continue;
            }
            s.elapsed += dt;
            // Written as a negation so that a NaN duration also ends the shake; a zero duration
            // ends at the first step.
            if (!(s.elapsed < s.duration)) {
                target->transform().setLocalPosition(s.rest);
                shakes_.erase(shakes_.begin() + i);
                continue;
            }
            // Fading is linear: at 0.5 of 2 seconds the strength is 0.75, so an amount of 4 moves
            // within 3 either way.
            float strength = s.fadeOut ? 1 - s.elapsed / s.duration : 1;
            auto offset = [&](float range) { return range * strength * unit_(random_); };
            // Offsets are added to the rest position, not the current one, so the object does not
            // drift.
            target->transform().setLocalPosition(
                s.rest + Vec3(offset(s.amount.x), offset(s.amount.y), offset(s.amount.z)));
            ++i;
        }
    }

    uint64_t startShake(GameObject& target, Vec3 amount, float duration, bool fadeOut) {
        Vec3 rest = target.transform().localPosition();
        for (size_t i = 0; i < shakes_.size(); ++i)
            if (shakes_[i].target.get() == &target) {
                // The object is displaced while it shakes, so its current position would be a
                // wrong place to return to.
                rest = shakes_[i].rest;
                shakes_.erase(shakes_.begin() + i);
                // One match is enough, since this replacement keeps at most one shake per object.
                break;
            }
        // Ids start at 1, which leaves 0 for an empty handle; the replaced shake's handle becomes
        // inactive.
        shakes_.push_back({++lastId_, &target, rest, amount, duration, 0, fadeOut});
        return lastId_;
    }

    bool active(uint64_t id) const {
        // An entry whose object is gone stays until the next animate, so the target is checked as
        // well as the id.
        for (const Shake& s : shakes_)
            if (s.id == id) return s.target.get() != nullptr;
        return false;
    }

    // Kills the tweens the predicate picks; returns how many.
    template <class P>
    int kill(P&& pick, bool complete) {
        int killed = 0;
        for (size_t i = 0; i < shakes_.size();) {
            if (!pick(shakes_[i])) {
                ++i;
                continue;
            }
            // Entries whose object is gone are removed too, but not counted.
            if (GameObject* target = shakes_[i].target.get()) {
                if (complete) target->transform().setLocalPosition(shakes_[i].rest);
                ++killed;
            }
            shakes_.erase(shakes_.begin() + i);
        }
        return killed;
    }

  private:
    std::vector<Shake> shakes_;
    uint64_t lastId_ = 0;
    std::mt19937 random_{20240611u};  // fixed seed: a run shakes the same way every time
    std::uniform_real_distribution<float> unit_{-1.f, 1.f};
};

RegisterSystem<TweenSystem> registerTweens;

TweenSystem* tweens() {
    return Engine::exists() ? Engine::current().system<TweenSystem>() : nullptr;
}

}  // namespace

bool TweenHandle::isActive() const {
    auto* system = tweens();
    return id_ && system && system->active(id_);
}

void TweenHandle::kill(bool complete) {
    // An id that has ended or is 0 matches no entry, so a repeated kill does nothing.
    if (auto* system = tweens()) system->kill([this](const Shake& s) { return s.id == id_; }, complete);
}

TweenHandle Tween::shakePosition(GameObject& target, Vec3 amount, float duration, bool fadeOut) {
    auto* system = tweens();
    return system ? TweenHandle(system->startShake(target, amount, duration, fadeOut)) : TweenHandle();
}

int Tween::kill(GameObject& target, bool complete) {
    auto* system = tweens();
    return system ? system->kill([&](const Shake& s) { return s.target.get() == &target; }, complete) : 0;
}

}  // namespace engine
