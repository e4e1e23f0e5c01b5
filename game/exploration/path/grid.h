// Grid: guide lines over a stretch of the scene, a debug overlay that a scene switches on with displayGrid
// (the walk demo shows its cells with it). The lines are a mesh on the object's MeshRenderer, made when the
// component starts; the renderer's sorting layer and order say what they are drawn over.
#pragma once

#include "engine/core/registry.h"

class Grid : public engine::Component {
  public:
    bool displayGrid = false;
    float gridLeft = -3;
    float gridRight = 3;
    float gridUp = -3;   // the lower y bound
    float gridDown = 3;  // the upper y bound
    float SquareSize = 1;
    engine::Color gridLineColor = engine::Color::black();

    void start() override;
    static void reflect(engine::TypeBuilder<Grid>& t);
};
