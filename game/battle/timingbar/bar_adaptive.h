// BarAdaptive: sits on the bar animator's object (the bar rig). It keeps the bar at the same place and size
// in the view while the battle camera moves and zooms, receives the bar animation's events and hands them to
// the bar, and shakes the battle camera and the dark hands of the rabbit's ultimate.
//
// Also here, for every battle component that needs them: the shake of the battle camera and the cross-fade of
// a continuous shaker's strength.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/camera.h"

class NewMovebar;
class ShakingEffect;
class ShakingEffector;

// Shakes the battle camera's position and rotation by the amount on every axis for 0.25 s.
void ShakeBattleCamera(ShakingEffector* shaker, float amount);
// The shaker of "Battle Camera", a child of the given object; nullptr when there is none.
ShakingEffector* BattleCameraShakerUnder(engine::Transform* parent);

// value raised to pow.
float InvHigherPowers(float value, int pow);
// Moves target's strength from what it is now to `to` over reachTime game seconds, easing in (the square of
// the elapsed share), one physics step at a time; the last step, when the time is up, sets `to`.
engine::Routine CrossFadeShakingEffect(engine::Handle<ShakingEffect> target, float to, float reachTime);

class BarAdaptive : public engine::Component {
  public:
    engine::Handle<engine::Camera> mainCamera;  // the battle camera
    engine::Handle<NewMovebar> movebar;

    float baseWidth = 0, baseHeight = 0;
    float baseSizeX = 1, baseSizeY = 1;
    float baseCameraSize = 1;

    ShakingEffector* battleCameraShaking();

    // Scales a length by the camera's present zoom.
    float Adaptive(float f) const;

    void AnimEvent_MoveTrue();
    void AnimEvent_RandomPart();
    void AnimEvent_EnemyAct();
    void AnimEvent_Bar2Active();
    void AnimEvent_BarStartMove();
    void AnimEvent_RabbitBarStartMove();
    void AnimEvent_BarReStart_FatherFinal();
    void AnimEvent_SqueezeBar_AdjustMoveBarPos(int ultimate);
    void AnimEvent_SqueezeBar_End();
    void AnimEvent_SqueezeBar_ResetMoveBarPos();
    void ShakeCamera(float amount);
    void StartShakingDarkHand(float timeToMaximum);
    void StopShakingDarkHand();
    void CrossFadeShakingEffectValue(ShakingEffect* target, float to, float reachTime);

    void start() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<BarAdaptive>& t);

  private:
    ShakingEffect* darkHand(const char* name);
    engine::Handle<ShakingEffector> _battleCameraShaking;
};
