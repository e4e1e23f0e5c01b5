// Painting: a look of the camera at a point for the length of a dialogue. The scene starts it (an examine
// object's event, say) while the player is locked, just before a dialogue: the camera stops following and
// glides to the point; once the dialogue has been shown and closed, the camera's moves and shakes end, it
// follows again and the player is released. A dialogue that has not begun by the time the camera arrives
// is not coming: the look ends then.
#pragma once

#include "engine/core/registry.h"

class Player_n;
class PlayerCamera;

class Painting : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::Handle<PlayerCamera> playerCamera;
    engine::Vec3 lookPos{};
    float lookTime = 0;  // seconds of real time

    void Look();
    static void reflect(engine::TypeBuilder<Painting>& t);

  private:
    engine::Routine Look_c();
};
