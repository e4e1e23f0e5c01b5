// The credits scene: CreditsRoller rolls the credit blocks up over the menu theme and returns to the menu
// once the last block has reached the middle of the screen (a full roll makes continue start the story from
// its first scene); CreditsController shows a skip tip on the first press and skips after a long press.
#pragma once

#include <vector>

#include "engine/core/registry.h"

namespace engine {
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

class AudioPlayer;

class CreditsRoller : public engine::Component {
  public:
    engine::Handle<engine::Canvas> creditsCanvas;  // its middle is the finishing line
    std::vector<engine::Handle<engine::RectTransform>> rolledRectTransfroms;
    engine::Handle<engine::RectTransform> endingRectTransfroms;
    float startRollingTime = 1;
    float endingStopTime = 3;
    float rollingSpeed = 1;  // world units a second
    bool rolling = false;

    AudioPlayer* audioPlayer();
    void StartRolling();
    // The one way out of the scene, for the end of the roll and for a skip alike: the first call loads the
    // menu once its fade has ended, later calls do nothing.
    static engine::Routine LeaveToMenu();

    void start() override;
    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<CreditsRoller>& t);

  private:
    engine::Routine RollingEnd();
    float finishingLine() const;
    engine::Sibling<AudioPlayer> _audioPlayer{this};
};

class CreditsController : public engine::Component {
  public:
    static constexpr float kLongPress = 1.5f;

    engine::Handle<engine::Text> skipVideoTip;
    bool showingSkipVideoTip = false;
    bool isSkipingVideo = false;
    float longPressCounter = 0;

    void update() override;
    static void reflect(engine::TypeBuilder<CreditsController>& t);

  private:
    engine::Routine ShowTip();
    engine::Routine SkipVideo();
};
