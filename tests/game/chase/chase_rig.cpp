// The code-built chase of the framework's tests.
#include "chase_rig.h"

engine::Routine TestRunner::HurtEffect() {
    co_await FlashingEffect();
}

engine::Routine TestManager::Complete() {
    ++completions;
    // Keeps the sequence running while a test calls PrepareComplete again or stops it. The count
    // goes up before this wait, so it can be read as soon as the sequence has started.
    co_await engine::seconds(10);
}

ChaseRig::ChaseRig() {
    camera = h.engine().createObject("Camera");
    camera->transform().setPosition({0, 0, -10});
    engine::GameObject* r = h.engine().createObject("Runner", &camera->transform());
    r->tag = "Player";
    // Local to the camera at z -10, so the runner lands at world z 0, the plane where obstacles
    // are put. As a child it also moves along when the camera scrolls.
    r->transform().setLocalPosition({0, 0, 10});
    r->addComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    auto* box = r->addComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.7f, 0.7f};
    body = h.engine().createObject("Body", &r->transform())->addComponent<engine::SpriteRenderer>();
    runner = r->addComponent<TestRunner>();
    runner->playerRenderer = body;
    runner->Controllable(true);
    h.frame();  // the runner's first frame takes its place
}

ChaseRig::~ChaseRig() {
    // The injector is static and outlives the rig, so a key still held by a test that failed early
    // would carry over into the next one.
    engine::InputInjector::releaseAll();
}

void hitOnce(engine::test::Harness& h, const engine::Component& runner) {
    engine::GameObject* o = h.engine().createObject("Obstacle");
    o->tag = "SpiderObstacle";
    o->transform().setPosition(runner.transform().position());
    o->addComponent<engine::BoxCollider2D>();
    h.frame();
    // Removed at once rather than at the end of a frame, so the obstacle is there for exactly one
    // frame and cannot hit again later.
    h.engine().destroyImmediate(o);
}

engine::GameObject* ChaseRig::obstacle(engine::Vec2 at, engine::Vec2 size, bool trigger, const char* tag) {
    engine::GameObject* o = h.engine().createObject("Obstacle");
    o->tag = tag;
    o->transform().setPosition({at.x, at.y, 0});
    auto* box = o->addComponent<engine::BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

ENGINE_REGISTER_COMPONENT(TestRunner)
ENGINE_REGISTER_COMPONENT(TestManager)
ENGINE_REGISTER_COMPONENT(TestCamera)
