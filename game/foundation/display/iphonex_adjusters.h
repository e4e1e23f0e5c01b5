// The adjusters of the tall notch screens ("19.5 : 9"): when they start on such a screen they swap an
// animator's controller, move a canvas behind a camera of its own, or place an element anew.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

class IPhoneX_AnimatorSwitch : public engine::Component {
  public:
    // The controller (a path under data/anim/) the object's animator plays instead.
    std::string switchedAnimator;

    engine::Animator* anim();

    void start() override;
    static void reflect(engine::TypeBuilder<IPhoneX_AnimatorSwitch>& t);

  private:
    engine::Sibling<engine::Animator> _anim{this};
};

class IPhoneX_CanvasSetting : public engine::Component {
  public:
    engine::Handle<engine::Camera> renderCamera;
    bool adjustScalerReferenceResolution = false;
    engine::Vec2 scalerReferenceResolution{0, 0};
    bool adjustScalerMatch = false;
    float scalerScalerMatch = 0;

    void start() override;
    static void reflect(engine::TypeBuilder<IPhoneX_CanvasSetting>& t);
};

// Vectors left at zero are not applied, so an element cannot be moved to the origin or scaled to nothing.
class IPhoneX_TransformAdjust : public engine::Component {
  public:
    engine::Vec3 adjustedPosition{};
    engine::Vec3 localScale{};
    engine::Vec2 sizeDelta{};

    engine::Transform* trans() { return &transform(); }
    // nullptr when the object is not an interface element.
    engine::RectTransform* rectTrans();

    void start() override;
    static void reflect(engine::TypeBuilder<IPhoneX_TransformAdjust>& t);

  private:
    engine::Sibling<engine::RectTransform> _rectTrans{this};
};
