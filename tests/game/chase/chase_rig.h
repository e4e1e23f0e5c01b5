// A small chase built in code for the framework's tests: a camera with a runner child (a trigger box on a
// kinematic body, a sprite to flash) and a manager, obstacles placed where a test wants them, and the
// runner's input driven through the engine's input injector, one physics step per frame.
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/chase/framework/parkour_camera.h"
#include "game/chase/framework/parkour_game_manager.h"
#include "game/chase/framework/parkour_player.h"

// A runner whose hurt effect is the plain flashing and whose death only counts.
struct TestRunner : ParkourPlayer {
    int deaths = 0;
    engine::Routine HurtEffect() override;
    void DeadProcess() override { ++deaths; }
    static void reflect(engine::TypeBuilder<TestRunner>& t) { t.base<ParkourPlayer>(); }
};

// A manager whose sequences do nothing, for its tutorial, flash and completion guard.
struct TestManager : ParkourGameManager {
    int completions = 0;
    engine::Routine StartGame() override { co_return; }
    engine::Routine Restart() override { co_return; }
    engine::Routine Complete() override;
    static void reflect(engine::TypeBuilder<TestManager>& t) { t.base<ParkourGameManager>(); }
};

// A camera whose speed a test sets.
struct TestCamera : ParkourCamera {
    void SetSpeed(float speed) { moveSpeed = speed; }
    static void reflect(engine::TypeBuilder<TestCamera>& t) { t.base<ParkourCamera>(); }
};

// Puts a solid obstacle on a runner for one frame: one hit, unless the runner is hurting or dead.
void hitOnce(engine::test::Harness& h, const engine::Component& runner);

class ChaseRig {
  public:
    ChaseRig();
    ~ChaseRig();

    engine::test::Harness h;
    engine::GameObject* camera = nullptr;
    TestRunner* runner = nullptr;
    engine::SpriteRenderer* body = nullptr;

    // A solid box (or a trigger) at a world point, tagged as an obstacle unless told otherwise.
    engine::GameObject* obstacle(engine::Vec2 at, engine::Vec2 size = {1, 1}, bool trigger = false,
                                 const char* tag = "SpiderObstacle");
    void press(engine::KeyCode key) { engine::InputInjector::keyDown(key); }
    void release(engine::KeyCode key) { engine::InputInjector::keyUp(key); }
    void run(double seconds) { h.runFor(seconds); }
    float laneX() const { return runner->currentPos.x; }
};
