// Rendering benchmarks: a frame of 2,000 sprites on 5 sorting layers at 1280 x 720 on the software renderer.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"

static void BM_RenderSprites2000(benchmark::State& state) {
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    engine::test::Harness h;
    auto* render = engine::RenderSystem::find();
    render->setOutputSize(1280, 720);
    engine::GameObject* cameraObject = h.engine().createObject("Camera");
    cameraObject->transform().setPosition({0, 0, -10});
    cameraObject->addComponent<engine::Camera>()->orthographicSize = 3.6f;  // 100 pixels per unit

    // A scene's worth of art: 40 placeholder drawings of 28 to 36 pixels a side in four shapes, most of them
    // round (with transparent corners). The 2,000 sprites are scattered over the whole view, drawn 1:1;
    // one in ten is tinted (four tints, as hit flashes and shadows are), one in seven flipped, one in twenty
    // turned.
    const engine::PlaceholderShape shapes[] = {
        engine::PlaceholderShape::Rect, engine::PlaceholderShape::Circle, engine::PlaceholderShape::Ellipse,
        engine::PlaceholderShape::RoundRect};
    std::vector<engine::SpriteRef> art;
    for (int k = 0; k < 40; ++k) {
        engine::SpriteDescriptor d;
        d.shape = shapes[k % 4];
        d.width = 28 + k * 7 % 9;
        d.height = 28 + k * 11 % 9;
        d.color = {static_cast<std::uint8_t>(60 + k * 5), static_cast<std::uint8_t>(200 - k * 3), 120, 255};
        d.outline = engine::Rgba8{40, 40, 40, 255};
        art.push_back(std::make_shared<engine::Sprite>("bench", engine::drawPlaceholder(d), 100.0f,
                                                       engine::Vec2{0.5f, 0.5f}));
    }
    const engine::Color tints[] = {
        {1, 0.5f, 0.5f, 1}, {0.3f, 0.3f, 0.3f, 0.6f}, {1, 1, 1, 0.5f}, {0.6f, 0.8f, 1, 1}};
    const auto& layers = engine::ProjectSettings::get().sortingLayers();
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < 2000; ++i) {
        engine::GameObject* o = h.engine().createObject("Sprite");
        o->transform().setPosition({(next() % 1280) / 100.0f - 6.4f, (next() % 720) / 100.0f - 3.6f, 0});
        if (i % 20 == 0) o->transform().setRotation(static_cast<float>(next() % 360));
        auto* s = o->addComponent<engine::SpriteRenderer>();
        s->sprite = art[i % art.size()];
        s->sortingLayerName = layers[i % 5 % layers.size()];
        s->sortingOrder = static_cast<int>(next() % 20);
        if (i % 10 == 0) s->color = tints[i / 10 % 4];
        s->flipX = i % 7 == 0;
    }
    h.frame();
    for (auto _ : state) render->render();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_RenderSprites2000)->Unit(benchmark::kMillisecond);
