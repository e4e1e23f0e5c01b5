// VideoMananger: runs a cutscene. Its clips play one after another on the television's screens, each with
// its subtitles; then the set turns off and the scene fades into the next one. A long press (after a first
// press has shown the skip tip) skips the rest.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "game/foundation/video/movie_dia.h"

class VideoMananger : public engine::Component {
  public:
    static constexpr float kLongPressTime = 1.5f;

    std::vector<engine::Handle<engine::VideoPlayer>> videoPlayers;  // one per clip, in playing order
    std::vector<std::string> videos_Mobile;                         // clip resource paths, one per player
    std::vector<std::string> videos_Pc;
    engine::Handle<MovieDia> moveDia;
    std::vector<std::string> videoNames;  // each clip's subtitle key
    engine::Handle<engine::Animator> ani_TVTurnOff;
    bool playOnStart = true;
    engine::Handle<engine::Text> skipVideoTip;
    bool showingSkipVideoTip = false;
    bool isSkipingVideo = false;
    float longPressCounter = 0;
    std::string nextLevelName;  // empty: the next build index

    void StartPlayingVideo();

    void awake() override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<VideoMananger>& t);

  private:
    engine::Routine PlayingVideo();
    engine::Routine ShowSkipVideoTip();
    engine::Routine SkipVideo();
    engine::Routine FadeOutToNextLevel();
    void LoadNextLevel();

    bool _levelRequested = false;
};
