// CameraEdgeSystem: how far a scene's cameras may look. Four edge lines (a left, a right, an upper and a
// lower one, children of the scene's CameraEdge) become the box in which a camera's centre may move so that
// its view stays between them, for the camera's present orthographic size and aspect. The follow camera asks
// for the box when it starts, after zooms and on request; an EdgeClamper keeps any other camera inside it.
#pragma once

#include <array>

#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace CameraEdgeSystem {

// One edge line. Only its world x (the left and right lines) or world y (the upper and lower ones) counts;
// the part of its object's name after the first "_" (or the whole name) says which line it is: "Left",
// "Right", "Up" or "Down".
class ReferenceEdgeLine : public engine::Component {
  public:
    engine::Transform& trans() { return transform(); }
    static void reflect(engine::TypeBuilder<ReferenceEdgeLine>& t);
};

class CameraEdge : public engine::Component {
  public:
    // The scene's edge set, registered when it wakes; nullptr in a scene without one.
    static engine::Handle<CameraEdge> current();

    engine::Handle<engine::Camera> defaultCamera;  // the camera of DetectEdge without a camera
    // The fraction of the view by which it may pass the lines: 0 keeps the whole view inside; b between 0
    // and 0.5 lets it reach b view widths (heights) beyond each line.
    float edgeDetectBias = 0;

    // The lines by slot: 0 left, 1 right, 2 up, 3 down; found among the set's active descendants on first
    // use. A missing line is said once, and its side of the box stays open.
    const std::array<engine::Handle<ReferenceEdgeLine>, 4>& referenceEdgeLine();

    // The box of the camera centre (lower and upper bounds of x and y) for the default camera, or for the
    // given one at its present position and size. Where the view is at least as wide (high) as the space
    // between the lines, both bounds are the camera's present x (y). False, with nothing changed, without a
    // camera.
    bool DetectEdge(engine::Vec2& minXY, engine::Vec2& maxXY);
    bool DetectEdge(const engine::Camera& targetCam, engine::Vec2& minXY, engine::Vec2& maxXY);

    void awake() override;
    static void reflect(engine::TypeBuilder<CameraEdge>& t);

  private:
    std::array<engine::Handle<ReferenceEdgeLine>, 4> _referenceEdgeLine;
    bool searched_ = false;
};

// Keeps its camera's centre inside the box it takes from the scene's edge set when it starts (when
// autoClampOnStart), after every frame; it does not follow later zooms.
class EdgeClamper : public engine::Component {
  public:
    bool autoClampOnStart = false;
    engine::Vec2 minXY{};
    engine::Vec2 maxXY{};

    engine::Camera* selfCamera();

    void start() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<EdgeClamper>& t);

  private:
    engine::Sibling<engine::Camera> _selfCamera{this};
};

}  // namespace CameraEdgeSystem
