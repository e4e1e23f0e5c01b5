// The final struggle against the father.
#include "game/battle/timingbar/father_battle.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/platform_controller.h"
#include "game/battle/timingbar/ch3_battle_manager.h"
#include "game/battle/timingbar/new_movebar.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/util/misc.h"
#include "game/foundation/util/random.h"

namespace {
double now() {
    return engine::Engine::current().gameTimeNow();
}
}  // namespace

// May be null when the object has no AudioPlayer, so both sound methods test the result before
// use.
AudioPlayer* FatherBattle::audioPlayer() {
    return _audioPlayer.get();
}

// The controller chosen here also decides which clip name endingLength looks for.
void FatherBattle::start() {
    anim = getComponent<engine::Animator>();
    if (anim) anim->setController(PlatformController(AnimController_Mobil, AnimController_Pc));
}

// Draws a new pull each time the interval is over. The drawn value is negated: a range of 10 to 20
// gives a pull of -10 to -20, towards the player's side at 0. TimeCache starts at 0, so the first
// pull comes as soon as game time has left 0.
void FatherBattle::update() {
    if (now() > TimeCache) {
        TimeCache = now() + time;
        RandomFloat = -Random::Range(MinRange, Maxrange);
    }
    // Once the player has pushed all the way, the father's steady force is gone.
    if (CurrentPoint <= 0) UsuallyForce = 0;
}

void FatherBattle::fixedUpdate() {
    // Once the struggle is decided nothing scrubs the animator any more, which leaves it free to
    // play the ending clip.
    if (End) return;
    const float step = engine::Engine::current().time().fixedDeltaTime();
    // The force is per second: 10 with a step of 0.02 adds 0.2.
    CurrentPoint = std::clamp(CurrentPoint + step * static_cast<float>(UsuallyForce), 0.f, 99.f);
    // The pull shifts only the target, not CurrentPoint, so it is gone with the next draw. A point
    // of 50 with a pull of -20 aims at 0.30.
    const float target = std::clamp(CurrentPoint + RandomFloat, 0.f, 99.f) / 100;
    // The shown position moves at most 0.15 a second, so from 0.5 it needs at least 2.7 seconds to
    // reach the winning 0.1.
    CurrentPointCache = engine::moveTowards(CurrentPointCache, target, 0.15f * step);
    // Restarting the current state at this normalized time on each step is what scrubs the clip.
    if (anim) anim->play(anim->currentStateInfo(0).shortNameHash, 0, CurrentPointCache);
    if (battleCamera) {
        // No tilt at 0.5; at 0.1 the factor is 1, at 0.9 it is -1. The random amount is drawn anew
        // each step, so the camera trembles more the further the struggle leaves the middle.
        const float tilt = Random::Range(5.f, 5.5f) * (1.25f - 2.5f * engine::clamp01(CurrentPointCache));
        battleCamera->transform().setRotation(tilt);
    }
    // The win is judged on the shown position, the loss on the real one. With CurrentPoint at 25
    // and a pull of -20 the target is 0.05, so a pull can complete the win. When both hold in one
    // step, the win counts.
    if (CurrentPointCache <= 0.1f) {
        End = true;
        startRoutine(Ending(true));
    } else if (CurrentPoint >= 99) {
        End = true;
        startRoutine(Ending(false));
    }
}

// Without an animator the length is 0, and Ending waits only for its fixed pause.
float FatherBattle::endingLength(const std::string& clip) const {
    if (!anim) return 0;
    const bool mobile = anim->controllerName().find("Mobile") != std::string::npos;
    return Orvanne::Miscellaneous::Misc::GetAnimationClipLength(*anim, mobile ? clip + " Mobile" : clip);
}

engine::Routine FatherBattle::Ending(bool playerWin) {
    if (BGM) BGM->stop();
    if (moveBar)
        if (engine::Animator* bar = moveBar->barAnim()) bar->gameObject().setActive(false);
    // The son's stab, or the father's execution.
    const std::string clip = playerWin ? "Dad Kill" : "Execute";
    if (anim) {
        // The win jumps straight to its state, while the loss only sets a trigger and leaves the
        // transition to the controller.
        if (playerWin)
            anim->play(clip);
        else
            anim->setTrigger(clip);
    }
    co_await engine::seconds(endingLength(clip));
    co_await engine::seconds(playerWin ? 1 : 0.4);
    // Both are checked after the waits, since the scene may have changed meanwhile.
    if (auto manager = CH3_BattleManager::instance(); manager && moveBar)
        manager->ExitBattle(playerWin, moveBar->enemyType, moveBar->playerHP, playerWin ? 3 : 2);
}

void FatherBattle::PlayBottleStabbingAudio() {
    if (AudioPlayer* s = audioPlayer()) s->PlayAudio("Bottle Stabbing Sound");
}

void FatherBattle::PlayClothMovingAudio() {
    if (AudioPlayer* s = audioPlayer()) s->PlayAudio("Cloth Moving Sound");
}

// Nothing in this class sets the former layer and order back.
void FatherBattle::SetSortingOrderInRedMasking() {
    if (auto* sprite = getComponent<engine::SpriteRenderer>()) {
        sprite->sortingLayerName = "Fix";
        sprite->sortingOrder = 999;
    }
}

void FatherBattle::PlayBloodStain_Splatter() {
    if (bloodStainAni) bloodStainAni->play("Blood Stain_Splatter");
}

// CurrentPoint is not registered, so it begins at 50 whatever the scene holds, while
// CurrentPointCache can be set there. The clips call the methods by these strings.
void FatherBattle::reflect(engine::TypeBuilder<FatherBattle>& t) {
    t.field("AnimController_Mobil", &FatherBattle::AnimController_Mobil)
        .field("AnimController_Pc", &FatherBattle::AnimController_Pc)
        .field("moveBar", &FatherBattle::moveBar)
        .field("BGM", &FatherBattle::BGM)
        .field("battleCamera", &FatherBattle::battleCamera)
        .field("bloodStainAni", &FatherBattle::bloodStainAni)
        .field("UsuallyForce", &FatherBattle::UsuallyForce)
        .field("SuccessForce", &FatherBattle::SuccessForce)
        .field("FailureFource", &FatherBattle::FailureFource)
        .field("CurrentPointCache", &FatherBattle::CurrentPointCache)
        .field("time", &FatherBattle::time)
        .field("MinRange", &FatherBattle::MinRange)
        .field("Maxrange", &FatherBattle::Maxrange)
        .method("PlayBottleStabbingAudio", &FatherBattle::PlayBottleStabbingAudio)
        .method("PlayClothMovingAudio", &FatherBattle::PlayClothMovingAudio)
        .method("SetSortingOrderInRedMasking", &FatherBattle::SetSortingOrderInRedMasking)
        .method("PlayBloodStain_Splatter", &FatherBattle::PlayBloodStain_Splatter);
}

ENGINE_REGISTER_COMPONENT(FatherBattle)
