// 2D lights. While a camera sees at least one live light, its world is lit: a light map starts at the sum
// of the global lights (colour x intensity) and each point light adds its colour x intensity, fading to
// nothing at its radius; the world drawn so far is then multiplied by the light map (white leaves it as it
// is, so light can darken but never brighten beyond the art). Without any light the world is drawn unlit.
// The interface on top is never lit.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

class RenderSystem;

enum class LightType { Global = 0, Point = 1 };
ENGINE_ENUM_NAMES(LightType, "Global", "Point")

class Light2D : public Component {
  public:
    Light2D();
    ~Light2D() override;

    LightType lightType = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float radius = 5;  // world units, point lights

    static void reflect(TypeBuilder<Light2D>& t);

  private:
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
