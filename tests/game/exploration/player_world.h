// The players of the controller tests on a grid built from a picture (grid_world.h): a chapter-1 player
// with its sprite and shadow children, a later-chapter player, the tap marker, and a main camera through
// which taps land on world points. The scheme (keys or taps) is the progress record's IsPc.
#pragma once

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/exploration/grid_world.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/player_second.h"
#include "game/foundation/save/data_manager.h"

namespace player_world {

inline engine::SpriteRenderer* sprite(engine::GameObject& o) {
    auto* s = o.addComponent<engine::SpriteRenderer>();
    s->sprite = engine::Engine::current().resources().load<engine::Sprite>("Art/Player/Shadow");
    return s;
}

// A root object set up before it wakes, at a place.
inline engine::GameObject* asleep(engine::test::Harness& h, const char* name, engine::Vec3 at) {
    engine::GameObject* o = h.engine().createObject(name);
    o->setActive(false);
    o->transform().setPosition(at);
    return o;
}

inline Player_n* chapterOne(engine::test::Harness& h, engine::Vec3 at, float speed,
                            bool withChildren = true) {
    engine::GameObject* root = asleep(h, "Player", at);
    root->tag = "Player";
    root->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    if (withChildren) {
        engine::GameObject* body = h.engine().createObject("Sprite", &root->transform());
        sprite(*body);
        body->addComponent<engine::Animator>()->setController("Player CH1/Player CH1");
        sprite(*h.engine().createObject("Shadow", &root->transform()));
    }
    auto* player = root->addComponent<Player_n>();
    player->MoveSpeed = speed;
    root->setActive(true);
    return player;
}

inline Player_Second* laterChapter(engine::test::Harness& h, engine::Vec3 at, float speed) {
    engine::GameObject* root = asleep(h, "Player", at);
    root->tag = "Player";
    root->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    sprite(*root);
    root->addComponent<engine::Animator>()->setController("Player Second/Player Second");
    sprite(*h.engine().createObject("Shadow", &root->transform()));
    auto* player = root->addComponent<Player_Second>();
    player->MoveSpeed = speed;
    root->setActive(true);
    return player;
}

inline engine::Animator* marker(engine::test::Harness& h) {
    engine::GameObject* o = h.engine().createObject("Click Tip");
    sprite(*o);
    auto* a = o->addComponent<engine::Animator>();
    a->setController("Click Tip/Click Tip");
    return a;
}

// A main camera over the middle of the grid, so that every cell lies in view.
inline engine::Camera* camera(engine::test::Harness& h, engine::Vec3 at = {4, 3, -10}, float size = 5) {
    engine::GameObject* o = h.engine().createObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().setPosition(at);
    auto* c = o->addComponent<engine::Camera>();
    c->orthographicSize = size;
    return c;
}

inline void pointAt(engine::Vec3 world) {
    const engine::Vec3 screen = engine::Camera::main()->worldToScreenPoint(world);
    engine::InputInjector::mouseMove({screen.x, screen.y});
}

// A tap on a world point: pressed in one frame, released in the next.
inline void tap(engine::test::Harness& h, engine::Vec3 world) {
    pointAt(world);
    h.click();
}

// Runs physics steps until the player stops walking; false if it has not within the seconds.
template <class Player>
bool walkEnds(engine::test::Harness& h, Player& p, double seconds = 10) {
    return h.runUntil([&] { return !p.Moving; }, seconds);
}

inline Player_n* make(engine::test::Harness& h, engine::Vec3 at, float speed, Player_n*) {
    return chapterOne(h, at, speed);
}
inline Player_Second* make(engine::test::Harness& h, engine::Vec3 at, float speed, Player_Second*) {
    return laterChapter(h, at, speed);
}

// A test of one player in a room built from a picture.
template <class Player>
struct RoomTest : ::testing::Test {
    engine::test::Harness h;
    NodeManager* grid = nullptr;
    Player* player = nullptr;

    void room(const std::vector<std::string>& picture, engine::Vec3 at, float speed = 5) {
        grid = grid_world::build(h, picture);
        player = make(h, at, speed, static_cast<Player*>(nullptr));
        h.frame();  // starts
    }
    engine::Vec3 at() const { return player->transform().position(); }
};

// The scheme of a test, and the progress record back as it was after it.
struct Scheme {
    explicit Scheme(bool keyboard) { DataManager::playData.IsPc = keyboard; }
    ~Scheme() {
        DataManager::playData = PlayData{};
        engine::InputInjector::releaseAll();
    }
};

}  // namespace player_world
