// ParkourEnemy: the base of the chase's second character (the pursuing spider, the fleeing rival). Its motion
// is animation; code starts and stops its animator and steers it through animator values.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "game/foundation/audio/audio_player.h"

class ParkourEnemy : public engine::Component {
  public:
    // The animator on the same object, found on first use.
    engine::Animator* Anim();
    // The sounds on the child object "Audio Player", found on first use.
    ::AudioPlayer* AudioPlayer();

    // Enables the animator at speed 1; StopMoving disables it at speed 0.
    void StartMoving();
    void StopMoving();

    static void reflect(engine::TypeBuilder<ParkourEnemy>& t);

  private:
    engine::Sibling<engine::Animator> _anim{this};
    engine::Handle<::AudioPlayer> _audioPlayer;
};
