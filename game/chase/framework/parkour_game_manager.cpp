// The chase manager's template.
#include "game/chase/framework/parkour_game_manager.h"

#include "engine/animation/animator.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"

// Runs the sequences that a derived chase supplies as routines on this component, and offers the
// shared effects they use. The start sequence begins by itself, while the completion and the
// restart wait for a call to their Prepare methods. The end of a completed chase is traced here,
// before its routine starts.
const engine::TraceEvent<1> kChaseStarted{"chase-start", {"from"}};
const engine::TraceEvent<1> kChaseEnded{"chase-end", {"result"}};

void ParkourGameManager::start() {
    startRoutine(StartGame());
}

void ParkourGameManager::PrepareComplete() {
    // The optional stays set after the routine has finished, so a later call is refused too, until
    // someone clears it.
    if (complete) return;
    kChaseEnded.emit("complete");
    complete = startRoutine(Complete());
}

void ParkourGameManager::PrepareRestart() {
    startRoutine(Restart());
}

void ParkourGameManager::ShowTutorial() {
    // The flag is set even when there is no panel, so code that waits on it behaves the same
    // either way.
    showingTutorial = true;
    engine::GameObject* panel = tutorialObj.get();
    if (!panel) return;
    panel->transform().setLocalPosition({0, 0, 0});
    if (auto* rect = panel->getComponent<engine::RectTransform>()) rect->anchoredPosition = {0, 0};
    if (auto* anim = panel->getComponent<engine::Animator>()) anim->play("Tutorial UI_FadeIn");
}

void ParkourGameManager::DestoryTutorial() {
    showingTutorial = false;
    // The handle is tested first because the delayed call may come after the panel has already
    // been removed.
    if (tutorialObj && !tutorialObj->destroyed()) engine::Engine::current().destroy(tutorialObj.get());
}

void ParkourGameManager::PlayHurtEffect() {
    startRoutine(StartPlayingHurtEffect());
}

engine::Routine ParkourGameManager::StartPlayingHurtEffect() {
    // The rise equals the six falls of 0.02 below. The changes are relative, so two hits together
    // raise the alpha by 0.24 and each routine takes back its own share.
    if (hurtEffect) hurtEffect->color.a += 0.12f;
    for (int i = 0; i < 6; ++i) {
        co_await engine::seconds(0.125);
        // The overlay is tested at each step, as it may go during a wait.
        if (hurtEffect) hurtEffect->color.a -= 0.02f;
    }
}

void ParkourGameManager::PlayBGM() {
    if (BGM) BGM->play();
}

void ParkourGameManager::reflect(engine::TypeBuilder<ParkourGameManager>& t) {
    t.field("showingTutorial", &ParkourGameManager::showingTutorial)
        .field("tutorialObj", &ParkourGameManager::tutorialObj)
        .field("hurtEffect", &ParkourGameManager::hurtEffect)
        .field("BGM", &ParkourGameManager::BGM);
    // These methods are registered under their names for calls by name, so a renamed method needs
    // its callers' strings changed as well.
    t.method("PrepareComplete", &ParkourGameManager::PrepareComplete)
        .method("PrepareRestart", &ParkourGameManager::PrepareRestart)
        .method("ShowTutorial", &ParkourGameManager::ShowTutorial)
        .method("DestoryTutorial", &ParkourGameManager::DestoryTutorial)
        .method("PlayHurtEffect", &ParkourGameManager::PlayHurtEffect)
        .method("PlayBGM", &ParkourGameManager::PlayBGM);
}

ENGINE_REGISTER_COMPONENT(ParkourGameManager)
