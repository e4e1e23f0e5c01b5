// AudioPlayer_LoopingController: beside a sound player, replays a random sound of its list at intervals
// jittered around loopTime (ambient noises, distant voices).
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"

class AudioPlayer;

class AudioPlayer_LoopingController : public engine::Component {
  public:
    std::vector<std::string> audioNames;
    bool loopingOnStart = false;
    float loopTime = 1;
    float loopTimeRandomInterval = 0.5f;
    bool startLooping = false;
    float loopingTimer = 0;  // seconds since the last play
    float randomIndex = 0;   // the current jitter added to loopTime, in seconds

    void StartLooping();
    void StopLooping();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<AudioPlayer_LoopingController>& t);

  private:
    AudioPlayer* audioPlayer();

    engine::Sibling<AudioPlayer> _audioPlayer{this};
};
