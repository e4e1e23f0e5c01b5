// A headless engine drawing into a small picture (320 x 180, 20 pixels per world unit with the default
// camera), with shorthands to make cameras and sprites and to read the pixel at a world point.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320, kHeight = 180;

    RenderFixture() : render(*RenderSystem::find()) { render.setOutputSize(kWidth, kHeight); }

    Camera* makeCamera(Vec3 position = {0, 0, -10}, float orthographicSize = 4.5f,
                       Color background = Color::black()) {
        GameObject* o = h.engine().createObject("Camera");
        o->tag = "MainCamera";
        o->transform().setPosition(position);
        auto* c = o->addComponent<Camera>();
        c->orthographicSize = orthographicSize;
        c->backgroundColor = background;
        return c;
    }

    SpriteRenderer* makeSprite(const std::string& name, const std::string& path, Vec3 position, Color color,
                               int order = 0, std::string layer = "Default", float scale = 1) {
        GameObject* o = h.engine().createObject(name);
        o->transform().setPosition(position);
        o->transform().setLocalScale({scale, scale, 1});
        auto* s = o->addComponent<SpriteRenderer>();
        s->sprite = h.engine().resources().load<Sprite>(path);
        s->color = color;
        s->sortingOrder = order;
        s->sortingLayerName = std::move(layer);
        return s;
    }

    bool loadTestScene(const std::string& name) {
        return h.loadSceneFile(std::string(TESSALOOM_TESTS_DIR) + "/engine/render/scenes/" + name + ".json");
    }

    // The pixel at a world point of the last frame, as the main camera shows it.
    Rgba8 pixelAt(const Picture& picture, Vec2 world) const {
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return picture.at(static_cast<int>(s.x), picture.height - 1 - static_cast<int>(s.y));
    }
    Rgba8 frameAndPixelAt(Vec2 world) {
        h.frame();
        return pixelAt(render.capture(), world);
    }

    Harness h;
    RenderSystem& render;
};

}  // namespace engine::test

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const Rgba8& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
