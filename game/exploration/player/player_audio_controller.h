// PlayerAudioController: the target of the player sprite's animation events. It plays the player's sounds by
// name and spaces the footsteps: one sounds only when more than 0.1 s have passed since the previous
// footstep call, and none while the chapter-1 player hides in a doll pile.
#pragma once

#include <string>

#include "engine/core/registry.h"

class AudioPlayer;
class Player_n;

class PlayerAudioController : public engine::Component {
  public:
    engine::Handle<Player_n> player_n;  // the chapter-1 controller, or none
    engine::Handle<AudioPlayer> audioPlayer;
    float delayTimer = 0;  // seconds since the last footstep call

    void PlayAudio(std::string audioName);
    void PlayAudio_Player(std::string audioName);
    void PlayWalkingAudio_Player();

    void update() override;
    static void reflect(engine::TypeBuilder<PlayerAudioController>& t);
};
