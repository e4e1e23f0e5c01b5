// Physics benchmarks: one step of a busy world.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"

using namespace engine;

// 500 colliders: 300 static boxes laid out like a level's obstacles, 100 dynamic circles among them and 100
// triggers on kinematic bodies sweeping back and forth through the lot (half by velocity, half by transform).
static void BM_PhysicsStep500(benchmark::State& state) {
    log::setConsoleLevel(LogLevel::Error);
    Engine engine;
    auto make = [&](const char* name, Vec2 at) {
        GameObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        return o;
    };
    for (int i = 0; i < 300; ++i)
        make("wall", {float(i % 30) * 2, float(i / 30) * 2})->addComponent<BoxCollider2D>();
    for (int i = 0; i < 100; ++i) {
        GameObject* o = make("ball", {float(i % 20) * 3 + 1, float(i / 20) * 4 + 1});
        o->addComponent<CircleCollider2D>()->radius = 0.3f;
        o->addComponent<Rigidbody2D>()->gravityScale = 0.2f;
    }
    std::vector<Rigidbody2D*> movers;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = make("sensor", {float(i % 10) * 6, float(i / 10) * 2 + 1});
        o->addComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        auto* box = o->addComponent<BoxCollider2D>();
        box->size = {1.5f, 1.5f};
        box->isTrigger = true;
        movers.push_back(o->getComponent<Rigidbody2D>());
    }
    auto* physics = engine.system<PhysicsSystem>();
    int step = 0;
    auto move = [&] {
        float phase = std::sin(step * 0.05f);
        for (size_t i = 0; i < movers.size(); ++i) {
            if (i % 2)
                movers[i]->setVelocity({3 * phase, 0});
            else
                movers[i]->transform().translate({0.06f * phase, 0});
        }
        ++step;
    };
    for (int i = 0; i < 50; ++i) {  // let the balls settle into their contacts
        move();
        physics->physicsStep(0.02f);
        physics->afterPhysicsStep();
    }
    for (auto _ : state) {
        move();
        physics->physicsStep(0.02f);
        physics->afterPhysicsStep();
    }
}
BENCHMARK(BM_PhysicsStep500)->Unit(benchmark::kMillisecond);
