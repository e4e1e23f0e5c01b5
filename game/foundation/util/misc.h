// Small shared helpers: animation clip lengths, the screen's aspect-ratio label, layer-mask tests and
// whether the pointer is over an interface canvas.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

namespace Orvanne::Miscellaneous {

class Misc {
  public:
    // Seconds of the animator's clip of that name (the last one when several share it). A missing clip is
    // logged and gives 0, which callers read as "no wait".
    static float GetAnimationClipLength(const engine::Animator& animator, std::string_view clipName);

    // "16 : 9", "16 : 10", "3 : 2", "4 : 3", "5 : 4", "19.5 : 9", or "" for any other ratio. The ratio is
    // rounded to two decimals and printed with a point whatever the system's number format, so every device
    // finds its label.
    static std::string aspectRatio(int width, int height);

    // Whether bit (objLayer & 31) of the mask is set.
    static bool IsCotainLayerMask(int layerMask, int objLayer);
    static bool IsntCotainLayerMask(int layerMask, int objLayer) {
        return !IsCotainLayerMask(layerMask, objLayer);
    }

    // Whether the pointer is over an element of the canvas that takes it; taps on scene objects are ignored
    // then, so that pressing the journal does not also examine what lies behind it.
    static bool IsPointerOverUIObject(const engine::Canvas& canvas);
};

}  // namespace Orvanne::Miscellaneous
