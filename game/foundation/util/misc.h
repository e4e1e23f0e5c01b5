// Small shared helpers: the screen's aspect-ratio label and layer-mask tests.
#pragma once

#include <string>

namespace Orvanne::Miscellaneous {

class Misc {
public:
    // "16 : 9", "16 : 10", "3 : 2", "4 : 3", "5 : 4", "19.5 : 9", or "" for any other ratio. The ratio is
    // rounded to two decimals and printed with a point whatever the system's number format, so every device
    // finds its label.
    static std::string aspectRatio(int width, int height);

    // Whether bit (objLayer & 31) of the mask is set.
    static bool IsCotainLayerMask(int layerMask, int objLayer);
    static bool IsntCotainLayerMask(int layerMask, int objLayer) { return !IsCotainLayerMask(layerMask, objLayer); }
};

}  // namespace Orvanne::Miscellaneous
