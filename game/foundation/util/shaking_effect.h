// ShakingEffect: jitters its object around the pose it had when the component started, every frame while
// enabled: a trembling dialogue text, the dark hands, an opponent's body.
#pragma once

#include "engine/core/registry.h"

class ShakingEffect : public engine::Component {
  public:
    // The jitter's amplitude in position units; scripts raise it by writing it directly.
    float strength = 0;
    bool forUI = false;
    bool shakeRotation = false;

    // An interface element's strength is cut to a hundredth on notch screens, where the scenes move its
    // canvas behind a camera of its own (IPhoneX_CanvasSetting).
    void SetStrength(float value);
    void SetToOriPosAndRot();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<ShakingEffect>& t);

  private:
    engine::Vec3 oriPos{};
    engine::Vec3 oriEuler{};
};
