// The ends of the real-world interludes.
#include "game/chapter1/tree/real_anim_event.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"
#include "game/foundation/text/text_tables.h"
#include "game/foundation/util/where.h"

// Both components turn an animation event into a routine that plays its dialogue, waits for a
// running fade to finish and then leaves the scene. They differ in who changes the scene:
// RealAnimEvent loads it by name itself once the screen is dark, while RainbowRealAnimEvent leaves
// that to the fade overlay.
void RealAnimEvent::AnimEvent() {
    startRoutine(NextLevel());
}

engine::Routine RealAnimEvent::NextLevel() {
    co_await story::playDialogue(DialogString);
    if (Lv2) {
        // Changed before the short pause, so the new picture is seen before the second dialogue
        // opens.
        if (teather) teather->sprite = TeatherRight;
        co_await engine::seconds(0.25);
        co_await story::playDialogue(DialogString2);
    }
    co_await engine::seconds(0.2);
    const engine::Handle<Fade> fade = Fade::instance();
    if (fade) {
        // A fade still running (the scene's fade-in) would drop the request to fade out.
        co_await Fade::physicsStepsWhileFading(fade);
        if (fade) fade->FadeOut(1.5f);
        // FadeOut only starts the fade; without this second wait the scene would load at once and
        // cut it off.
        co_await Fade::physicsStepsWhileFading(fade);
    } else {
        engine::log::error("{0}: no fade overlay; \"{1}\" loads without a fade", where(*this), NextLevelName);
    }
    // Reached with or without an overlay, so a missing one costs the fade but not the change of
    // scene.
    engine::Engine::current().scenes().loadScene(NextLevelName);
}

void RealAnimEvent::reflect(engine::TypeBuilder<RealAnimEvent>& t) {
    // Each names() call belongs to the field just before it and says what its string refers to: a
    // dialogue key or a scene.
    t.field("TeatherRight", &RealAnimEvent::TeatherRight)
        .field("teather", &RealAnimEvent::teather)
        .field("Lv2", &RealAnimEvent::Lv2)
        .field("DialogString", &RealAnimEvent::DialogString)
        .names(engine::NameKind::Key, StoryDialogue::kPath)
        .field("DialogString2", &RealAnimEvent::DialogString2)
        .names(engine::NameKind::Key, StoryDialogue::kPath)
        .field("NextLevelName", &RealAnimEvent::NextLevelName)
        .names(engine::NameKind::Scene)
        .method("AnimEvent", &RealAnimEvent::AnimEvent);
}

void RainbowRealAnimEvent::AnimEvent() {
    startRoutine(NextLevel());
}

engine::Routine RainbowRealAnimEvent::NextLevel() {
    co_await story::playDialogue("1-1Real老師");
    co_await engine::seconds(0.2);
    const engine::Handle<Fade> fade = Fade::instance();
    // Unlike in RealAnimEvent, the overlay itself makes the change of scene, so without it there
    // is nothing left to do.
    if (!fade) {
        engine::log::error("{0}: no fade overlay, so the interlude stays", where(*this));
        co_return;
    }
    // A fade still running (the scene's fade-in) would drop the request to leave.
    co_await Fade::physicsStepsWhileFading(fade);
    if (fade) fade->FadeOutToNextLevel(1.5f);
}

void RainbowRealAnimEvent::reflect(engine::TypeBuilder<RainbowRealAnimEvent>& t) {
    t.method("AnimEvent", &RainbowRealAnimEvent::AnimEvent);
}

ENGINE_REGISTER_COMPONENT(RealAnimEvent)
ENGINE_REGISTER_COMPONENT(RainbowRealAnimEvent)
