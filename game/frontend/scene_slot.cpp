// The slot of a scene not built yet.
#include "game/frontend/scene_slot.h"

#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/foundation/boot/fade.h"

namespace {
constexpr float kLeaveFade = 0.25f;
}

void SceneSlot::start() {
    engine::Scene* scene = gameObject().scene();
    if (nameText && scene) nameText->setText(scene->name());
    if (exitText) {
        std::string line;
        if (exits.empty()) {
            // Without a list the name shown is that of the next build index, the same scene Leave
            // falls back to.
            auto& scenes = engine::Engine::current().scenes();
            line = "> " + scenes.nameOf(scene ? scene->buildIndex() + 1 : -1);
        }
        // One exit "A" gives "> A"; two give "1: A    2: B", numbered like the digit keys that
        // choose them.
        for (size_t i = 0; i < exits.size(); ++i)
            line += (i ? "    " : "") + (exits.size() > 1 ? std::to_string(i + 1) + ": " : "> ") + exits[i];
        exitText->setText(line);
    }
    startRoutine(LeaveAfterWaiting());
}

// The wait starts only when the fade-in is over. If a key has already begun the departure,
// leaving_ turns this later call into a no-op.
engine::Routine SceneSlot::LeaveAfterWaiting() {
    engine::Handle<Fade> fade = Fade::instance();
    co_await Fade::physicsStepsWhileFading(fade);
    co_await engine::seconds(waitSeconds);
    Leave(0);
}

void SceneSlot::update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::getKeyDown(KeyCode::Space) || Input::getKeyDown(KeyCode::Return)) Leave(0);
    // Relies on the digit key codes being consecutive: key 1 is exit 0 and key 9 is exit 8.
    for (int i = 0; i < 9; ++i)
        if (Input::getKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) Leave(i);
}

void SceneSlot::Leave(int exit) {
    // Exit 0 passes even when the list is empty, since it then stands for the next build index.
    // With two exits, 0 and 1 pass and 2 is ignored.
    if (leaving_ || exit < 0 || (exit > 0 && exit >= static_cast<int>(exits.size()))) return;
    engine::Handle<Fade> fade = Fade::instance();
    if (fade && fade->fading()) return;  // a fade is under way; the request would be dropped
    // Set only after the fade check, so a request refused during a fade can be made again.
    leaving_ = true;
    auto& scenes = engine::Engine::current().scenes();
    if (exits.empty()) {
        if (fade)
            fade->FadeOutToNextLevel(kLeaveFade);
        else
            scenes.loadScene(scenes.activeScene()->buildIndex() + 1);
    } else if (fade) {
        fade->FadeOutToTargetLevel(kLeaveFade, exits[exit]);
    } else {
        // Without a Fade in the scene the load happens at once.
        scenes.loadScene(exits[exit]);
    }
}

void SceneSlot::reflect(engine::TypeBuilder<SceneSlot>& t) {
    t.field("exits", &SceneSlot::exits)
        .names(engine::NameKind::Scene)
        .field("waitSeconds", &SceneSlot::waitSeconds)
        .field("nameText", &SceneSlot::nameText)
        .field("exitText", &SceneSlot::exitText);
    t.method("Leave", &SceneSlot::Leave);
}

ENGINE_REGISTER_COMPONENT(SceneSlot)
