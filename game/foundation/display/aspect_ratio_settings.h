// AspectRatioSettings: on a camera, picks its orthographic size (one table for computers, one for phones) and
// its viewport by the screen's aspect-ratio label, once, when the object wakes, so that every component that
// records the camera's size at its start sees the adapted one.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/camera.h"

class AspectRatioSettings : public engine::Component {
  public:
    // Orthographic size per label; 0 keeps the camera's own.
    struct OrthographicSizeSetting {
        float _16_9 = 0, _16_10 = 0, _3_2 = 0, _4_3 = 0, _5_4 = 0, _19_9 = 0;
        template <class V>
        static void describe(V& v) {
            v("_16_9", &OrthographicSizeSetting::_16_9);
            v("_16_10", &OrthographicSizeSetting::_16_10);
            v("_3_2", &OrthographicSizeSetting::_3_2);
            v("_4_3", &OrthographicSizeSetting::_4_3);
            v("_5_4", &OrthographicSizeSetting::_5_4);
            v("_19_9", &OrthographicSizeSetting::_19_9);
        }
    };
    // A viewport as fractions of the screen.
    struct ViewportRect {
        float x = 0, y = 0, width = 1, height = 1;
        template <class V>
        static void describe(V& v) {
            v("x", &ViewportRect::x);
            v("y", &ViewportRect::y);
            v("width", &ViewportRect::width);
            v("height", &ViewportRect::height);
        }
    };
    struct ViewportSetting {
        ViewportRect _16_9, _16_10, _3_2, _4_3, _5_4, _19_9;
        template <class V>
        static void describe(V& v) {
            v("_16_9", &ViewportSetting::_16_9);
            v("_16_10", &ViewportSetting::_16_10);
            v("_3_2", &ViewportSetting::_3_2);
            v("_4_3", &ViewportSetting::_4_3);
            v("_5_4", &ViewportSetting::_5_4);
            v("_19_9", &ViewportSetting::_19_9);
        }
    };

    OrthographicSizeSetting orthographicSizeSetting_Pc;
    OrthographicSizeSetting orthographicSizeSetting;
    // The camera's size once adapted.
    float oriOrthographicSize = 0;
    bool setViewport = false;
    ViewportSetting viewportSetting;

    engine::Camera* cam();

    void awake() override;
    static void reflect(engine::TypeBuilder<AspectRatioSettings>& t);

  private:
    engine::Sibling<engine::Camera> _cam{this};
};
