// Clip lengths, the aspect-ratio labels, layer-mask tests and the pointer-over-interface test.
#include "game/foundation/util/misc.h"

#include <charconv>
#include <cmath>
#include <map>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"

namespace Orvanne::Miscellaneous {

float Misc::GetAnimationClipLength(const engine::Animator& animator, std::string_view clipName) {
    // Found by name, not by its length, so a clip of length 0 is no missing clip; the one error is ours.
    const engine::AnimationClip* clip = animator.findClip(clipName);
    if (!clip) {
        engine::log::error("No found the animation clip \"{0}\", the value will return 0.0f", clipName);
        return 0;
    }
    return clip->length;
}

std::string Misc::aspectRatio(int width, int height) {
    static const std::map<std::string, std::string> labels = {
        {"1.78", "16 : 9"}, {"1.77", "16 : 9"}, {"1.6", "16 : 10"},   {"1.5", "3 : 2"},
        {"1.33", "4 : 3"},  {"1.25", "5 : 4"},  {"2.16", "19.5 : 9"}, {"2.17", "19.5 : 9"},
    };
    if (height == 0) return {};
    float ratio = static_cast<float>(width) / static_cast<float>(height);
    // Halves go to even, as nearbyint does in the default rounding mode.
    float rounded = static_cast<float>(std::nearbyint(static_cast<double>(ratio) * 100.0) / 100.0);
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::general, 7);
    auto it = labels.find(std::string(text, result.ptr));
    return it == labels.end() ? std::string() : it->second;
}

bool Misc::IsCotainLayerMask(int layerMask, int objLayer) {
    return (static_cast<unsigned>(layerMask) >> (objLayer & 31)) & 1u;
}

bool Misc::IsPointerOverUIObject(const engine::Canvas& canvas) {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->isPointerOverCanvas(canvas);
}

}  // namespace Orvanne::Miscellaneous
