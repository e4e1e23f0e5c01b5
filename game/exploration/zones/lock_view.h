// LockView: a zone that holds the follow camera on a fixed point while the player (tagged "Player" or, in
// the later chapters, "YuMing") is inside. Entering stops the camera's following and glides it to the point;
// leaving stops the glide and lets the camera follow again. A zone entered during a cutscene (the player
// locked) leaves the camera to the cutscene; one left during a cutscene leaves the cutscene's hold alone and
// lets the camera follow once the player is released.
#pragma once

#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"

class Player_n;
class Player_Second;
class PlayerCamera;

class LockView : public engine::Component {
  public:
    engine::Handle<Player_n> player_n;             // may be empty
    engine::Handle<Player_Second> player_second;   // may be empty
    engine::Vec2 setToPos{};                       // where the camera goes
    float reachTime = 0;                           // seconds of real time
    engine::RoutineHandle playerCamera_MoveToPos;  // the glide under way

    // The main camera's follow camera, looked up on first use and again once the one found is gone.
    PlayerCamera* playerCamera();

    void update() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<LockView>& t);

  private:
    bool playerLocked() const;

    engine::Handle<PlayerCamera> _playerCamera;
    bool releasePending_ = false;  // left during a cutscene: follow again once the player is released
};
