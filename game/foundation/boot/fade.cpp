// The fade overlay.
#include "game/foundation/boot/fade.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/foundation/save/data_manager.h"

namespace {
// Runs fades as routines that advance once per physics step against the game clock, blending the
// sibling image's colour and the master volume. The public operations are thin wrappers that start
// one of three routines; the scene-changing one starts a picture fade of its own, waits for the
// shared flag to drop and then loads. The flag is raised and lowered inside the routines, so a
// request counts only if its routine finds the flag clear when it first runs. Waking loads the
// saved settings before the opening fade, because the volume ramp reads them.
double now() {
    return engine::Engine::current().gameTimeNow();
}

engine::Color withAlpha(engine::Color c, float a) {
    return {c.r, c.g, c.b, a};
}

engine::Color lerp(engine::Color a, engine::Color b, float t) {
    return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t),
            engine::lerp(a.a, b.a, t)};
}
}  // namespace

engine::Handle<Fade> Fade::instance() {
    static engine::SceneInstance<Fade> lookup;
    return lookup.getOrSay("Could not find the class - Fade");
}

// The handle is tested ahead of the flag at each check, so an empty one ends the wait instead of
// being dereferenced.
engine::Routine Fade::physicsStepsWhileFading(engine::Handle<Fade> fade) {
    auto fading = [fade] { return fade && fade->fading(); };
    co_await engine::physicsStepsWhile(fading);
}

engine::Routine Fade::endOfFramesWhileFading(engine::Handle<Fade> fade) {
    while (fade && fade->fading()) co_await engine::endOfFrame();
}

engine::Image* Fade::selfImage() {
    return _selfImage.get();
}

// Moves the listener's volume between silence and the player's setting: with a setting of 0.8 and
// t at 0.25, fading in gives 0.2 and fading out gives 0.6. While muted it leaves the listener's
// volume as it is.
void Fade::setMasterVolume(float t, bool fadeIn) const {
    if (DataManager::settingData.Mute) return;
    float setting = DataManager::settingData.AudioListener_volume;
    engine::AudioListener::setVolume(fadeIn ? engine::lerp(0, setting, t) : engine::lerp(setting, 0, t));
}

// The overlay's alpha runs opposite to the fade's name: fading in takes it from 1 to 0 and
// uncovers the scene, fading out takes it from 0 to 1. The alpha of fadeColor itself is ignored,
// which is why the default fadeOutColor, with alpha 0, still ends opaque.
engine::Routine Fade::PictureFade(engine::Color fadeColor, float fadetime, bool fadeIn, bool keepTheAudio) {
    if (_fading) co_return;
    _fading = true;
    const engine::Color from = withAlpha(fadeColor, fadeIn ? 1.0f : 0.0f);
    const engine::Color to = withAlpha(fadeColor, fadeIn ? 0.0f : 1.0f);
    // The start colour is set before the first wait, so a fade in covers the scene from its
    // beginning and not one step later.
    if (engine::Image* image = selfImage()) image->color = from;
    const double start = now();
    float t = 0;
    while (now() - start < fadetime) {
        co_await engine::nextPhysicsStep();
        // A step can overshoot the fade's length, so the ratio is clamped: in a fade of 0.5 s, a
        // step at 0.51 s gives 1 and not 1.02, and the last pass lands on the end colour.
        t = engine::clamp01(static_cast<float>((now() - start) / fadetime));
        if (engine::Image* image = selfImage()) image->color = lerp(from, to, t);
        if (!keepTheAudio) setMasterVolume(t, fadeIn);
    }
    // A fade of no length still ends on its end colour and volume.
    if (t < 1) {
        if (engine::Image* image = selfImage()) image->color = to;
        if (!keepTheAudio) setMasterVolume(1, fadeIn);
    }
    // Lowered only once the end colour is in place, since FadeToScene and the waiting routines go
    // on when it drops.
    _fading = false;
}

// Uses the same timing as PictureFade but leaves the image alone. Both share one flag, so a sound
// fade and a picture fade started side by side do not run together; to ramp both, use a picture
// fade with keepTheAudio false.
engine::Routine Fade::AudioFade(float fadetime, bool fadeIn) {
    if (_fading) co_return;
    _fading = true;
    const double start = now();
    float t = 0;
    while (now() - start < fadetime) {
        co_await engine::nextPhysicsStep();
        t = engine::clamp01(static_cast<float>((now() - start) / fadetime));
        setMasterVolume(t, fadeIn);
    }
    if (t < 1) setMasterVolume(1, fadeIn);
    _fading = false;
}

// The name decides the target: when it is empty sceneIndex is loaded, otherwise the index is
// ignored. The chapter and loadingScreen matter only together with a name.
engine::Routine Fade::FadeToScene(engine::Color fadeColor, float fadetime, int sceneIndex,
                                  std::string sceneName, LoadingScene::Chapter chapter, bool loadingScreen) {
    if (_fading) co_return;
    // Nothing in this class lowers this flag again, so it says that a scene change has begun, not
    // that a fade is running now.
    _fadingToNextLevel = true;
    // The wait below relies on the flag this routine raises: were it still clear at the first
    // check, the scene would load without its fade.
    startRoutine(PictureFade(fadeColor, fadetime, false, false));
    co_await engine::physicsStepsWhile([this] { return _fading; });
    auto& scenes = engine::Engine::current().scenes();
    if (sceneName.empty()) {
        scenes.loadScene(sceneIndex);
    } else if (loadingScreen) {
        LoadingScene::SetLoadingScreen(sceneName, chapter);
        scenes.loadScene("Loading Scene");
    } else {
        scenes.loadScene(sceneName);
    }
}

// The shorter overloads of FadeIn and FadeOut pass false for keepTheAudio, so the volume ramps
// along with the picture.
void Fade::FadeIn(float fadetime) {
    FadeIn(fadeInColor, fadetime, false);
}
void Fade::FadeIn(engine::Color c, float fadetime) {
    FadeIn(c, fadetime, false);
}
void Fade::FadeIn(engine::Color c, float fadetime, bool keepTheAudio) {
    startRoutine(PictureFade(c, fadetime, true, keepTheAudio));
}
void Fade::FadeOut(float fadetime) {
    FadeOut(fadeOutColor, fadetime, false);
}
void Fade::FadeOut(engine::Color c, float fadetime) {
    FadeOut(c, fadetime, false);
}
void Fade::FadeOut(engine::Color c, float fadetime, bool keepTheAudio) {
    startRoutine(PictureFade(c, fadetime, false, keepTheAudio));
}
void Fade::FadeIn_Audio(float fadetime) {
    startRoutine(AudioFade(fadetime, true));
}
void Fade::FadeOut_Audio(float fadetime) {
    startRoutine(AudioFade(fadetime, false));
}

namespace {
// With no active scene the result is -1, which makes FadeOutToNextLevel ask for index 0.
int activeIndex() {
    engine::Scene* s = engine::Engine::current().scenes().activeScene();
    return s ? s->buildIndex() : -1;
}
}  // namespace

void Fade::FadeOutToNextLevel(float fadetime) {
    startRoutine(
        FadeToScene(fadeOutColor, fadetime, activeIndex() + 1, {}, LoadingScene::Chapter::One, false));
}
void Fade::FadeOutToSameLevel(float fadetime) {
    // A scene outside the build list (a demo) has no index to load again: it is loaded by its name.
    const engine::Scene* s = engine::Engine::current().scenes().activeScene();
    if (s && s->buildIndex() < 0) {
        startRoutine(FadeToScene(fadeOutColor, fadetime, -1, s->name(), LoadingScene::Chapter::One, false));
        return;
    }
    startRoutine(FadeToScene(fadeOutColor, fadetime, activeIndex(), {}, LoadingScene::Chapter::One, false));
}
void Fade::FadeOutToSelectLevel(float fadetime, int sceneIndex) {
    FadeOutToSelectLevel(fadeOutColor, fadetime, sceneIndex);
}
void Fade::FadeOutToSelectLevel(engine::Color c, float fadetime, int sceneIndex) {
    startRoutine(FadeToScene(c, fadetime, sceneIndex, {}, LoadingScene::Chapter::One, false));
}
void Fade::FadeOutToTargetLevel(float fadetime, const std::string& sceneName) {
    FadeOutToTargetLevel(fadetime, sceneName, LoadingScene::Chapter::One, false);
}
void Fade::FadeOutToTargetLevel(float fadetime, const std::string& sceneName, LoadingScene::Chapter chapter,
                                bool loadingScreen) {
    // The index of -1 is only a filler, not read as long as sceneName is not empty.
    startRoutine(FadeToScene(fadeOutColor, fadetime, -1, sceneName, chapter, loadingScreen));
}

// A scene change still waiting on its fade is cancelled too, since FadeToScene runs as a routine
// of this component. The master volume stays at the level the ramp had reached.
void Fade::StopAllFadeEffect() {
    stopAllRoutines();
    if (engine::Image* image = selfImage()) image->color = engine::Color::clear();
}

// The order applies to the whole canvas that holds the overlay, not to its image alone; without
// such a canvas nothing happens.
void Fade::AdjustCanvasSortingOrder(int order) {
    if (auto* canvas = gameObject().getComponentInParent<engine::Canvas>()) canvas->sortingOrder = order;
}

void Fade::LevelInitSetting() {
    engine::Engine::current().resources().unloadUnused();
    DataManager::LoadData();
}

void Fade::awake() {
    LevelInitSetting();
    // A root object has no parent to be ordered under, so only a nested overlay is moved to the
    // end of its siblings.
    if (transform().parent()) transform().setAsLastSibling();
    if (!notFadeInOnStart) {
        FadeIn(defaultFadeInTime);
    } else if (!DataManager::settingData.Mute) {
        // Without an opening fade nothing here would ramp the volume up, so the saved level is
        // applied at once.
        engine::AudioListener::setVolume(DataManager::settingData.AudioListener_volume);
    }
}

// The casts pick the overloads that take a single float; the bare names FadeIn and FadeOut would
// be ambiguous.
void Fade::reflect(engine::TypeBuilder<Fade>& t) {
    t.field("notFadeInOnStart", &Fade::notFadeInOnStart)
        .field("defaultFadeInTime", &Fade::defaultFadeInTime)
        .field("fadeInColor", &Fade::fadeInColor)
        .field("fadeOutColor", &Fade::fadeOutColor);
    // The one-argument operations, for button bindings and animation events.
    t.method("FadeIn", static_cast<void (Fade::*)(float)>(&Fade::FadeIn))
        .method("FadeOut", static_cast<void (Fade::*)(float)>(&Fade::FadeOut))
        .method("FadeIn_Audio", &Fade::FadeIn_Audio)
        .method("FadeOut_Audio", &Fade::FadeOut_Audio)
        .method("FadeOutToNextLevel", &Fade::FadeOutToNextLevel)
        .method("FadeOutToSameLevel", &Fade::FadeOutToSameLevel)
        .method("StopAllFadeEffect", &Fade::StopAllFadeEffect)
        .method("AdjustCanvasSortingOrder", &Fade::AdjustCanvasSortingOrder);
}

ENGINE_REGISTER_COMPONENT(Fade)
