// LoadingScene: the loading screen. The protagonist of the chapter being entered walks across the screen
// while the next scene loads in the background with its activation held back; when it is ready the screen
// waits, fades to black and lets it replace the loading scene.
#pragma once

#include <string>

#include "engine/core/registry.h"

class LoadingScene : public engine::Component {
  public:
    enum class Chapter { One = 0, Two = 1, Three = 2 };

    // Handed over before "Loading Scene" is loaded; kept for the whole run.
    static inline std::string NextSceneName = "Menu";
    static inline Chapter ChooseChapter = Chapter::One;
    static void SetLoadingScreen(const std::string& nextSceneName, Chapter chooseChapter);

    engine::Handle<engine::GameObject> YuMing_Kindergarten;
    engine::Handle<engine::GameObject> YuMing_MidSchool;
    engine::Handle<engine::GameObject> YuMing_Adult;
    float YuMingWalkSpeed = 1;
    engine::Handle<engine::GameObject> currentYuMingTrans;
    float resetPosX = 9.35f;

    // The wrap-around x of the walker for a screen's aspect-ratio label; the given value for other labels.
    static float ResetPosFor(const std::string& aspectLabel, float otherwise);

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<LoadingScene>& t);

  private:
    engine::Routine Loading();
};
