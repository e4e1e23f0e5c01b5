// FatherBattle: the final struggle against the father, a tug-of-war instead of a health race. The father's
// steady force pushes the struggle position towards his side, random pulls shake it, and the player's presses
// on the timing bar push it back. The shown position scrubs the struggle clip and tilts the battle camera;
// when it reaches the player's side the player wins, when the real position reaches the father's side the
// player loses, and the ending clip plays before the battle manager takes over.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "game/foundation/audio/audio_player.h"

class NewMovebar;

class FatherBattle : public engine::Component {
  public:
    std::string AnimController_Mobil, AnimController_Pc;
    engine::Handle<NewMovebar> moveBar;
    engine::Handle<engine::AudioSource> BGM;
    engine::Handle<engine::Camera> battleCamera;
    engine::Handle<engine::Animator> bloodStainAni;
    int UsuallyForce = 0;            // steady change of CurrentPoint per second
    int SuccessForce = 0;            // taken off by a hit
    int FailureFource = 0;           // added by a miss
    float CurrentPoint = 50;         // 0 … 99; 99 is the father's side
    float CurrentPointCache = 0.5f;  // the shown position, 0 … 1
    float time = 1;                  // seconds between two random pulls
    float MinRange = 0, Maxrange = 0;

    AudioPlayer* audioPlayer();
    bool ended() const { return End; }

    void PlayBottleStabbingAudio();
    void PlayClothMovingAudio();
    void SetSortingOrderInRedMasking();
    void PlayBloodStain_Splatter();

    void start() override;
    void update() override;
    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<FatherBattle>& t);

  private:
    // The win or the loss: the ending clip, a pause, and the battle manager's exit.
    engine::Routine Ending(bool playerWin);
    // Seconds of the ending clip, the mobile one when the struggle plays the mobile controller.
    float endingLength(const std::string& clip) const;

    double TimeCache = 0;
    float RandomFloat = 0;
    bool End = false;
    engine::Handle<engine::Animator> anim;
    engine::Sibling<AudioPlayer> _audioPlayer{this};
};
