// The boot scenes' controllers.
#include "game/foundation/boot/boot_scenes.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/language/china_export_setting.h"

// Runs three timed scenes that each lead on to another. Every start launches a Play routine, which
// waits and then changes the scene: Logo and Transitions load it directly, while Disclaimer leaves
// the change to the Fade overlay. Logo and Disclaimer take the target from nextSceneName;
// Transitions names its own.
engine::Animator* Logo::anim() {
    return _anim.get();
}

void Logo::start() {
    startRoutine(Play());
}

engine::Routine Logo::Play() {
    if (brownNoiseAudio) brownNoiseAudio->play();
    co_await engine::seconds(4);
    if (engine::Animator* a = anim()) a->setTrigger("Glitch Out");
    if (brownNoiseAudio) brownNoiseAudio->stop();
    if (brownNoiseExitAudio) brownNoiseExitAudio->play();
    // A reference to the handle itself, so only the label chosen by forChina_ is emptied and the
    // other is left alone.
    engine::Handle<engine::Text>& label =
        ChinaExportSetting::forChina_ ? versionNumText_China : versionNumText;
    if (label) label->setText("");
    // Gives the glitch and the exit sound a second before the load, which comes about 5 seconds
    // after the start.
    co_await engine::seconds(1);
    engine::Engine::current().scenes().loadScene(nextSceneName);
}

void Logo::reflect(engine::TypeBuilder<Logo>& t) {
    t.field("brownNoiseAudio", &Logo::brownNoiseAudio)
        .field("brownNoiseExitAudio", &Logo::brownNoiseExitAudio)
        .field("versionNumText", &Logo::versionNumText)
        .field("versionNumText_China", &Logo::versionNumText_China)
        .field("nextSceneName", &Logo::nextSceneName)
        .names(engine::NameKind::Scene);
}

void Disclaimer::start() {
    startRoutine(Play());
}

engine::Routine Disclaimer::Play() {
    // Kept as a handle across the waits and tested again before use, since the overlay may be gone
    // by then.
    engine::Handle<Fade> fade = Fade::instance();
    co_await Fade::physicsStepsWhileFading(fade);
    // Counted from the end of the opening fade, so a longer fade does not shorten the time the
    // text stands clear.
    co_await engine::seconds(fadeOutToNextSceneTime);
    if (fade) fade->FadeOutToTargetLevel(0.5f, nextSceneName);
}

void Disclaimer::reflect(engine::TypeBuilder<Disclaimer>& t) {
    t.field("fadeOutToNextSceneTime", &Disclaimer::fadeOutToNextSceneTime)
        .field("nextSceneName", &Disclaimer::nextSceneName)
        .names(engine::NameKind::Scene);
}

void Transitions::start() {
    startRoutine(Play());
}

engine::Routine Transitions::Play() {
    co_await engine::seconds(2.5);
    engine::Engine::current().scenes().loadScene("1-3(Woodpecker)");
}

ENGINE_REGISTER_COMPONENT(Logo)
ENGINE_REGISTER_COMPONENT(Disclaimer)
ENGINE_REGISTER_COMPONENT(Transitions)
