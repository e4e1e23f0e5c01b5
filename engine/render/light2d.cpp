// 2D lights (the lighting itself is drawn by the render system).
#include "engine/render/light2d.h"

#include "engine/render/render_system.h"

namespace engine {

Light2D::Light2D() : system_(RenderSystem::find()) {
    if (system_) system_->add(this);
}

Light2D::~Light2D() {
    if (system_) system_->remove(this);
}

void Light2D::reflect(TypeBuilder<Light2D>& t) {
    t.field("lightType", &Light2D::lightType);
    t.field("color", &Light2D::color);
    t.field("intensity", &Light2D::intensity);
    t.field("radius", &Light2D::radius);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Light2D, "Light2D")
