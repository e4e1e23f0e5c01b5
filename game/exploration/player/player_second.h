// Player_Second: the later-chapter player controller. For now only its lock, which the journal and the
// clickable objects read; the controller itself comes with the exploration code.
#pragma once

#include "engine/core/registry.h"

class Player_Second : public engine::Component {
  public:
    // Set while a scene script or an animation holds the player still.
    bool AnimPlaying = false;
};
