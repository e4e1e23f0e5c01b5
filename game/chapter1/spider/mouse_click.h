// MouseClick: the rope scene "SpiderDie", after the spider has caught the player. A body hangs from a rope of
// silk; the pointer can grab and drag it, and a swipe across the rope (or, on the desktop, any key) cuts it.
// Once the body has fallen well below the camera the scene fades out and goes back to the chase when its
// checkpoint was reached, else to the corridor before it.
#pragma once

#include "engine/core/registry.h"
#include "engine/physics/rope.h"
#include "engine/rope/rope_cutter.h"

class MouseClick : public engine::Component {
  public:
    engine::Handle<engine::GameObject> Display;  // the hanging body, with a 2D rigid body
    bool restart = false;                        // the restart fade has begun
    bool SciprtEnd = false;                      // the rope has been cut: dragging is over
    engine::Handle<engine::Rope> tackRope;       // the rope that holds the body
    int node_Pc = 0;  // the link of tackRope that the keyboard cut breaks (from the top, 0)
    engine::Handle<engine::RopeCutterTrail> ropeCutterTrail;  // on the main camera's child 0
    bool Trigger = false;                                     // the keyboard cut has been started

    // The rope's cut event: dragging ends.
    void OnRopeCut(engine::Rope& rope, int cuttedIndex);
    void RegisterEvent();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<MouseClick>& t);

  private:
    engine::Routine cutttt();
    engine::Routine FadeTime();
    // Whether the pointer, `distance` from the body, holds it this frame.
    static bool holding(float distance);
};
