// The adjusters for computers: an element placed, sized and anchored anew, and an object shown or hidden by
// platform. They act once, when they start.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// Applied only on a computer. Vectors left at zero and a font size of 0 are not applied.
class Pc_TransformAdjust : public engine::Component {
  public:
    engine::Vec3 adjustedPosition{};
    engine::Vec3 localScale{};
    engine::Vec2 anchoredPosition{};
    engine::Vec2 sizeDelta{};
    engine::Vec2 anchors_Min{};
    engine::Vec2 anchors_Max{};
    int fontSize = 0;

    engine::Transform* trans() { return &transform(); }
    engine::RectTransform* rectTrans();
    engine::Text* text();

    void start() override;
    static void reflect(engine::TypeBuilder<Pc_TransformAdjust>& t);

  private:
    engine::Sibling<engine::RectTransform> _rectTrans{this};
    engine::Sibling<engine::Text> _text{this};
};

// The object stays on exactly when mobileEnable is set; the other two flags are kept with the scene.
class PC_GameOjbectSwitch : public engine::Component {
  public:
    bool pcEnable = false;
    bool mobileEnable = false;
    bool switchEnable = false;

    void start() override;
    static void reflect(engine::TypeBuilder<PC_GameOjbectSwitch>& t);
};
