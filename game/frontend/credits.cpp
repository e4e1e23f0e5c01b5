// The credits roll and its skip.
#include "game/frontend/credits.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"
#include "game/frontend/menu_button.h"
#include "game/frontend/ui_world.h"

namespace {
// Set once the menu has been asked for; a scene load clears it.
engine::SceneStatic<bool> leaving{false};

engine::Handle<Fade> fade() {
    return Fade::instance();
}
}  // namespace

// ---- CreditsRoller
// ------------------------------------------------------------------------------------------

AudioPlayer* CreditsRoller::audioPlayer() {
    return _audioPlayer.get();
}

void CreditsRoller::start() {
    // The call goes by name, so this string must match the one bound in reflect().
    invoke("StartRolling", startRollingTime);
}

void CreditsRoller::StartRolling() {
    // fixedUpdate() does nothing until this is set, so the blocks stand still during the starting
    // delay.
    rolling = true;
    if (AudioPlayer* player = audioPlayer()) {
        player->PlayAudio("BGM");
        player->FadeInAudio("BGM", 20);
    }
}

// The height, in world units, that the ending block must reach. The canvas middle (540 for a
// height of 1080 starting at 0) is converted by the main camera. Without a camera the screen value
// itself is used, and without a canvas the line is at 0.
float CreditsRoller::finishingLine() const {
    if (!creditsCanvas) return 0;
    const engine::Rect area = creditsCanvas->screenArea();
    engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 middle{area.x + area.width / 2, area.y + area.height / 2, 0};
    return camera ? camera->screenToWorldPoint(middle).y : middle.y;
}

void CreditsRoller::fixedUpdate() {
    if (!rolling) return;
    // With a speed of 1 and a physics step of 0.02 seconds, each block rises 0.02 units a step.
    // All blocks share the step, so their spacing holds.
    const float step = rollingSpeed * engine::Engine::current().time().fixedDeltaTime();
    for (auto& block : rolledRectTransfroms)
        if (block) SetWorldPosition(*block, WorldPosition(*block) + engine::Vec3{0, step, 0});
    // The ending block is only measured here, not moved: it has to be one of the rolled blocks or
    // lie under one. Clearing the flag first makes sure that RollingEnd starts once.
    if (endingRectTransfroms && WorldPosition(*endingRectTransfroms).y >= finishingLine()) {
        rolling = false;
        startRoutine(RollingEnd());
    }
}

engine::Routine CreditsRoller::RollingEnd() {
    co_await engine::seconds(endingStopTime);
    // Seen to the end: continuing starts the story from its first scene.
    DataManager::playData.CurrentLevel = MenuButton::kFirstStoryScene;
    // Saved before the fade, so the new starting level is on record before the scene can change.
    DataManager::SaveData();
    if (engine::Handle<Fade> overlay = fade()) overlay->FadeOut(2);
    co_await LeaveToMenu();
}

engine::Routine CreditsRoller::LeaveToMenu() {
    // Test and set have no wait between them, so of two routines arriving here only one goes on.
    // The flag is shared by both components of the scene.
    if (leaving) co_return;
    leaving = true;
    engine::Handle<Fade> overlay = fade();
    // The callers start the fade; this only waits for it to end before loading.
    co_await Fade::endOfFramesWhileFading(overlay);
    engine::Engine::current().scenes().loadScene("Menu");
}

void CreditsRoller::reflect(engine::TypeBuilder<CreditsRoller>& t) {
    using R = CreditsRoller;
    t.field("creditsCanvas", &R::creditsCanvas)
        .field("rolledRectTransfroms", &R::rolledRectTransfroms)
        .field("endingRectTransfroms", &R::endingRectTransfroms)
        .field("startRollingTime", &R::startRollingTime)
        .field("endingStopTime", &R::endingStopTime)
        .field("rollingSpeed", &R::rollingSpeed);
    t.method("StartRolling", &R::StartRolling);
}

// ---- CreditsController
// --------------------------------------------------------------------------------------

void CreditsController::update() {
    using engine::Input;
    if (isSkipingVideo) return;
    if (showingSkipVideoTip) {
        if (Input::getMouseButton(0)) {
            // Time adds up only while the button is held and the tip is showing. At 0.02 seconds a
            // frame the skip comes after about 75 frames.
            longPressCounter += engine::Engine::current().time().deltaTime();
            if (longPressCounter > kLongPress) startRoutine(SkipVideo());
        }
        // Letting go discards the time gathered, so only one unbroken press can skip.
        if (Input::getMouseButtonUp(0)) longPressCounter = 0;
    } else if (Input::getMouseButtonDown(0)) {
        startRoutine(ShowTip());
    }
}

engine::Routine CreditsController::ShowTip() {
    showingSkipVideoTip = true;
    // Worked out anew for each frame, since the frame time varies. At 0.02 seconds it is 0.05, so
    // a full fade takes 20 frames, or 0.4 seconds.
    const auto step = [] { return 2.5f * engine::Engine::current().time().deltaTime(); };
    while (skipVideoTip && skipVideoTip->color.a < 1) {
        // The limit makes alpha land exactly on 1, where the loop ends; the fade-out does the same
        // at 0.
        skipVideoTip->color.a = std::min(1.0f, skipVideoTip->color.a + step());
        co_await engine::endOfFrame();
    }
    co_await engine::realSeconds(5);
    while (skipVideoTip && skipVideoTip->color.a > 0) {
        skipVideoTip->color.a = std::max(0.0f, skipVideoTip->color.a - step());
        co_await engine::endOfFrame();
    }
    // From here the next press brings the tip up again instead of counting towards a skip.
    showingSkipVideoTip = false;
}

engine::Routine CreditsController::SkipVideo() {
    isSkipingVideo = true;
    engine::Handle<Fade> overlay = fade();
    if (overlay) overlay->FadeOut(0.25f);
    // The short fade is waited out before the shared exit is taken. Unlike RollingEnd, this path
    // leaves the saved level alone.
    co_await Fade::physicsStepsWhileFading(overlay);
    co_await CreditsRoller::LeaveToMenu();
}

void CreditsController::reflect(engine::TypeBuilder<CreditsController>& t) {
    t.field("skipVideoTip", &CreditsController::skipVideoTip);
}

ENGINE_REGISTER_COMPONENT(CreditsRoller)
ENGINE_REGISTER_COMPONENT(CreditsController)
