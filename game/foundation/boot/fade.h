// Fade: the scene's fade overlay and scene loader. It fades the picture in from a colour and out to a colour,
// ramps the master volume with the picture or alone, and makes every ordinary scene change: the next build
// index, the same scene, a given index, or a named scene, directly or through the loading screen. All fades
// share the `fading` flag; a request made while it is set is dropped. Fades advance once per physics step in
// game time. On waking the overlay releases unused assets, reloads the save files and fades the scene in.
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "game/foundation/boot/loading_scene.h"

namespace engine {
class Image;
}

class Fade : public engine::Component {
  public:
    bool notFadeInOnStart = false;
    float defaultFadeInTime = 2;
    engine::Color fadeInColor{0, 0, 0, 1};
    engine::Color fadeOutColor{0, 0, 0, 0};

    // The scene's overlay, or nullptr (and "Could not find the class - Fade" logged) when it has none.
    static engine::Handle<Fade> instance();
    engine::Image* selfImage();
    bool fading() const { return _fading; }
    bool fadingToNextLevel() const { return _fadingToNextLevel; }
    // Waits while `fade` runs a fade, going on at once when there is no overlay or no fade runs. The first
    // checks after each physics step and goes on in the step the fade ends; the second checks after each
    // frame's rendering and goes on at the end of the frame the fade ends.
    static engine::Routine physicsStepsWhileFading(engine::Handle<Fade> fade);
    static engine::Routine endOfFramesWhileFading(engine::Handle<Fade> fade);

    void FadeIn(float fadetime);
    void FadeIn(engine::Color fadeColor, float fadetime);
    void FadeIn(engine::Color fadeColor, float fadetime, bool keepTheAudio);
    void FadeOut(float fadetime);
    void FadeOut(engine::Color fadeColor, float fadetime);
    void FadeOut(engine::Color fadeColor, float fadetime, bool keepTheAudio);
    void FadeIn_Audio(float fadetime);
    void FadeOut_Audio(float fadetime);
    void FadeOutToNextLevel(float fadetime);
    void FadeOutToSameLevel(float fadetime);
    void FadeOutToSelectLevel(float fadetime, int sceneIndex);
    void FadeOutToSelectLevel(engine::Color fadeColor, float fadetime, int sceneIndex);
    void FadeOutToTargetLevel(float fadetime, const std::string& sceneName);
    void FadeOutToTargetLevel(float fadetime, const std::string& sceneName, LoadingScene::Chapter chapter,
                              bool loadingScreen);

    // Ends every fade at once and clears the overlay; `fading` stays as it was.
    void StopAllFadeEffect();
    void AdjustCanvasSortingOrder(int order);
    // The wake-up housekeeping: release unused assets, then reload every save file.
    void LevelInitSetting();

    // The routines behind the operations, for components that start one on the overlay themselves.
    engine::Routine PictureFade(engine::Color fadeColor, float fadetime, bool fadeIn, bool keepTheAudio);
    engine::Routine AudioFade(float fadetime, bool fadeIn);
    engine::Routine FadeToScene(engine::Color fadeColor, float fadetime, int sceneIndex,
                                std::string sceneName, LoadingScene::Chapter chapter, bool loadingScreen);

    void awake() override;
    static void reflect(engine::TypeBuilder<Fade>& t);

  private:
    void setMasterVolume(float t, bool fadeIn) const;

    engine::Sibling<engine::Image> _selfImage{this};
    bool _fading = false;
    bool _fadingToNextLevel = false;
};
