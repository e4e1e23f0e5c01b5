// CameraTurningControl: the spider chase's four corners (down, right, down, left, down to the end). It
// watches the camera after each frame and, at each corner, puts the camera exactly on the corner, turns its
// scroll, sets the runner's facing and control, starts the spider's corner animation, and at the third corner
// saves the checkpoint. Each corner's routine starts the next; destroying the component stops them.
#pragma once

#include <array>

#include "engine/core/registry.h"
#include "game/chase/framework/parkour_player.h"

class CameraTurningControl : public engine::Component {
  public:
    struct Corner {
        bool onX;        // the threshold is on the camera's x (else its y)
        bool waitAbove;  // waits while the coordinate is above the threshold (else below)
        float threshold;
        engine::Vec2 point;      // where the camera is put (z -10)
        engine::Vec2 direction;  // the new scroll direction
        bool runnerTurnsBack;  // the runner faces down and gets control back (else faces `facing` without it)
        ParkourPlayer::AniMoveDirection facing;
        const char* spiderBool;  // the spider's corner animation
    };
    // The corners in route order.
    static const std::array<Corner, 4>& Corners();
    // Whether the camera at this position has not reached the corner yet.
    static bool BeforeCorner(const Corner& corner, engine::Vec3 cameraPosition);

    // From the start: all four corners; from the checkpoint: the last one alone.
    void StartChecking(bool haveSave);
    engine::Routine FirstTurn();
    engine::Routine SecondTurn();
    engine::Routine ThirdTurn();
    engine::Routine FourthTurn();

    static void reflect(engine::TypeBuilder<CameraTurningControl>& t);

  private:
    engine::Routine Turn(int index);
    void TakeCorner(int index);
};
