// ShakingEffector: shakes of position or rotation that die away over a given time, around a rest pose taken
// when the component starts (the battles shake their camera with it). Shakes advance once per physics step;
// several run side by side, the latest writer of a step winning.
#pragma once

#include "engine/core/registry.h"

class ShakingEffector : public engine::Component {
  public:
    void ShakePosition(engine::Vec3 level, float duration, bool resetOriPos = false);
    // Levels in degrees; the engine turns objects about z only, so the z level is the one that shows.
    void ShakeRotation(engine::Vec3 level, float duration, bool resetOriEulerAngle = false);
    void ResetOriPos();
    void ResetOriEulerAngle();
    // Ends every shake of this component and puts the object back on its rest pose.
    void StopAllShaking();

    void start() override;
    static void reflect(engine::TypeBuilder<ShakingEffector>& t);

  private:
    engine::Routine PositionShake(engine::Vec3 level, float duration);
    engine::Routine RotationShake(engine::Vec3 level, float duration);

    engine::Vec3 oriPos{};
    engine::Vec3 oriEuler{};
};
