// Curve evaluation and the curve field reader.
#include "engine/animation/curve.h"

#include <algorithm>

namespace engine {

// Turns a list of keys into a curve and looks up its value. The reader checks each key and hands
// them to the constructor, which sorts them by time; evaluate's binary search relies on that
// order. Keys sharing a time keep their given order, so they form a step.
Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float x, const CurveKey& k) { return x < k.time; });
    // Here a.time <= t < b.time; with several keys at t, a is the last of them.
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (t - a.time) / span;
    if (!a.hasTangents || !b.hasTangents) return a.value + (b.value - a.value) * s;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of t, hence the factor span. From value 0 at time 0 to 10 at 2
    // with flat tangents, t = 0.5 gives s = 0.25 and 1.5625; linear would give 2.5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

void FieldTraits<Curve>::read(Curve& out, const Value& v, FieldContext&) {
    if (!v.isArray()) detail::badField("an array of keys [time, value(, inTangent, outTangent)]", v);
    std::vector<CurveKey> keys;
    for (size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& k = v.asArray()[i];
        if (!k.isArray() || (k.asArray().size() != 2 && k.asArray().size() != 4))
            throw FieldError("key " + std::to_string(i) +
                             ": expected [time, value] or [time, value, in, out]");
        const auto& a = k.asArray();
        CurveKey key;
        key.time = detail::numberOf(a[0]);
        key.value = detail::numberOf(a[1]);
        if (a.size() == 4) {
            key.inTangent = detail::numberOf(a[2]);
            key.outTangent = detail::numberOf(a[3]);
            key.hasTangents = true;
        }
        keys.push_back(key);
    }
    // Assigned only once every key has been read, so a bad key leaves out unchanged.
    out = Curve(std::move(keys));
}

}  // namespace engine
