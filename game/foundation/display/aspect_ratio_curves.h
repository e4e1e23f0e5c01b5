// The adapters that read a curve over the screen's width-to-height ratio when they start: a camera's
// orthographic size (one curve, or one per kind of platform) and an interface element's size.
#pragma once

#include "engine/animation/curve.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

class AspectRatioCurve_Camera : public engine::Component {
  public:
    engine::Curve aspectRatioCurve_OrthographicSize;

    engine::Camera* Camera();

    void start() override;
    static void reflect(engine::TypeBuilder<AspectRatioCurve_Camera>& t);

  private:
    engine::Sibling<engine::Camera> _camera{this};
};

// Only the phone curve is applied; the computer and console curve is kept with the scene.
class MutilPlatformAspectRatioCurve_Camera : public engine::Component {
  public:
    engine::Curve aspectRatioCurve_StandaloneConsole_OrthographicSize;
    engine::Curve aspectRatioCurve_Mobile_OrthographicSize;

    engine::Camera* Camera();

    void start() override;
    static void reflect(engine::TypeBuilder<MutilPlatformAspectRatioCurve_Camera>& t);

  private:
    engine::Sibling<engine::Camera> _camera{this};
};

// The curves hold sizes in thousands of interface units.
class AspectRatioCurve_RectTransform : public engine::Component {
  public:
    engine::Curve aspectRatioCurve_SizeDeltaX;
    engine::Curve aspectRatioCurve_SizeDeltaY;

    engine::RectTransform* RectTransform();

    void start() override;
    static void reflect(engine::TypeBuilder<AspectRatioCurve_RectTransform>& t);

  private:
    engine::Sibling<engine::RectTransform> _rectTransform{this};
};
