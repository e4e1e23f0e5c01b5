// Curve: a value over a parameter, given by keys. Between two keys it is linear, or a cubic Hermite
// segment when both carry tangents; before the first key and after the last it holds their values. In a
// scene file: [[time, value], [time, value, inTangent, outTangent], ...].
#pragma once

#include <vector>

#include "engine/core/registry.h"

namespace engine {

struct CurveKey {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;
    bool hasTangents = false;
};

class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    float evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<CurveKey> keys_;  // sorted by time
};

template <>
struct FieldTraits<Curve> {
    static constexpr const char* kind = "curve";
    static void read(Curve& out, const Value& v, FieldContext& ctx);
};

}  // namespace engine
