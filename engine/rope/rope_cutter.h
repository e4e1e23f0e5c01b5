// The rope cutter trail: a swipe of the pointer (the left mouse button or the first touch) that cuts every
// rope link it crosses. It hangs under a camera, so its position is local to that camera; its first child
// is its display, shown where the trail passes and fading out over trailTime.
#pragma once

#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace engine {

class RopeCutterTrail : public Component {
  public:
    float trailTime = 0.2f;  // seconds the display shows after the trail has passed
    float displayTime = 0;   // seconds the display still shows

    // The trail's position, local to its camera.
    Vec3 position() const;
    void setPosition(Vec3 local);

    // The keyboard's sweep: the trail starts at (0.5, 0.5, 10) and moves left by 0.2 each physics step
    // while its x is above -0.5, its display shown all the way. Only the pointer cuts.
    Routine KeyboardSweep();

    void update() override;
    void onDisable() override;
    static void reflect(TypeBuilder<RopeCutterTrail>& t);

  private:
    // Cuts the links of every rope that the world segment from a to b crosses.
    static void cutAcross(Vec2 a, Vec2 b);
    void showDisplay();

    bool pressed_ = false;  // the pointer was down last frame, at last_
    Vec2 last_;
};

}  // namespace engine
