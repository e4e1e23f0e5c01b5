// The animation tests' fixture: a headless engine and a small rig of objects that the test clips animate.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "probe.h"

class AnimationTest : public ::testing::Test {
  protected:
    struct Rig {
        engine::GameObject* hero = nullptr;
        engine::GameObject* child = nullptr;
        engine::GameObject* hand = nullptr;
        AnimProbe* probe = nullptr;
        AnimProbe* handProbe = nullptr;
        engine::Animator* animator = nullptr;
    };

    // "Hero" with a probe, a child "Child" and a grandchild "Arm/Hand" with a probe of its own, and an
    // animator on Hero playing the controller (none when empty).
    Rig rig(std::string_view controller, std::string name = "Hero") {
        Rig r;
        auto& e = h.engine();
        r.hero = e.createObject(std::move(name));
        r.probe = r.hero->addComponent<AnimProbe>();
        r.child = e.createObject("Child", &r.hero->transform());
        engine::GameObject* arm = e.createObject("Arm", &r.hero->transform());
        r.hand = e.createObject("Hand", &arm->transform());
        r.handProbe = r.hand->addComponent<AnimProbe>();
        r.animator = r.hero->addComponent<engine::Animator>();
        if (!controller.empty()) r.animator->setController(controller);
        return r;
    }

    std::string stateOf(const engine::Animator& a, int layer = 0) const {
        return a.currentStateInfo(layer).name;
    }

    engine::test::Harness h;
};
