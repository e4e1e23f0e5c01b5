// TransformTracking: keeps its object on another object's position (rotation and scale untouched), every
// physics step and, when asked, after every frame too.
#pragma once

#include "engine/core/registry.h"

class TransformTracking : public engine::Component {
  public:
    bool tracking = true;
    engine::Handle<engine::GameObject> trackingTransform;
    bool trackingInLateUpdate = false;

    void fixedUpdate() override { Track(); }
    void lateUpdate() override {
        if (trackingInLateUpdate) Track();
    }
    static void reflect(engine::TypeBuilder<TransformTracking>& t);

  private:
    void Track();
};
