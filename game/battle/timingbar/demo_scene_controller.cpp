// The battle demo scenes' controller.
#include "game/battle/timingbar/demo_scene_controller.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/battle/timingbar/ch3_battle_manager.h"
#include "game/foundation/boot/fade.h"

// Runs before any start, so the rig is hidden before StartBattle can ask for a battle. A rig that
// is unset, or already hidden by itself or a parent, is left alone.
void DemoSceneController::awake() {
    if (battleGameobject && battleGameobject->activeInHierarchy()) battleGameobject->setActive(false);
}

void DemoSceneController::start() {
    startRoutine(StartBattle());
}

// Every early way out leaves the scene standing without a battle: only the exit event reloads it.
engine::Routine DemoSceneController::StartBattle() {
    auto fading = [] {
        engine::Handle<Fade> fade = Fade::instance();
        return fade && fade->fading();
    };
    // The fade is looked up anew at each check; a scene without one counts as not fading, and the
    // wait ends.
    co_await engine::physicsStepsWhile(fading);
    // Only this scene's manager: one left behind by another scene is never read.
    engine::Handle<CH3_BattleManager> manager = CH3_BattleManager::instance();
    if (!manager || manager->gameObject().scene() != gameObject().scene()) {
        engine::log::error("DemoSceneController on \"{0}\": the scene has no chapter-3 battle manager",
                           name());
        co_return;
    }
    manager->IntoBattle(emenyType);
    // Joined only after IntoBattle, so an exit raised inside that call does not reach this handler
    // and does not reload the scene.
    subscription_ = manager->ExitBattleEvent.add(
        [this](engine::Object* sender, const ExitBattleArgs& e) { BattleDemoFinish(sender, e); });
}

void DemoSceneController::BattleDemoFinish(engine::Object* sender, const ExitBattleArgs&) {
    // Removing the subscription from inside its own handler is allowed: raise() runs a copy of the
    // handler, so erasing the entry does not destroy the running one.
    if (auto* manager = dynamic_cast<CH3_BattleManager*>(sender))
        manager->ExitBattleEvent.remove(subscription_);
    auto& scenes = engine::Engine::current().scenes();
    const engine::Scene* scene = gameObject().scene();
    // The demo scenes stand outside the build list, so they load themselves again by name.
    if (scene->buildIndex() >= 0)
        scenes.loadScene(scene->buildIndex());
    else
        scenes.loadScene(scene->name());
}

void DemoSceneController::reflect(engine::TypeBuilder<DemoSceneController>& t) {
    t.field("battleGameobject", &DemoSceneController::battleGameobject)
        .field("emenyType", &DemoSceneController::emenyType);
}

ENGINE_REGISTER_COMPONENT(DemoSceneController)
