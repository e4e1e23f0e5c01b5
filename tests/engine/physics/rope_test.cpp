// The rope: a chain that holds a body, is cut at a link with one cut event, and lets what hangs below fall.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/physics/rope.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

struct RopeTest : ::testing::Test {
    test::Harness h;
    Rope* rope = nullptr;
    GameObject* weight = nullptr;
    std::vector<int> cuts;  // the link index of each cut event

    RopeTest() {
        GameObject* hook = h.engine().createObject("hook");
        hook->transform().setPosition({0, 5});
        weight = h.engine().createObject("weight");
        weight->transform().setPosition({0, 2});
        weight->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        weight->addComponent<Rigidbody2D>()->mass = 0.5f;
        rope = hook->addComponent<Rope>();
        rope->attached = weight;
        rope->linkCount = 6;
        rope->addCutListener([this](Rope& r, int index) {
            EXPECT_EQ(&r, rope);
            cuts.push_back(index);
        });
    }
};

}  // namespace

TEST_F(RopeTest, HoldsItsBodyUntilCutThenTheBodyFalls) {
    h.runFor(1);
    ASSERT_NE(rope->link(0), nullptr);
    EXPECT_EQ(rope->link(0)->name, "Link 0");
    EXPECT_EQ(rope->link(5)->transform().parent(), &rope->transform());
    EXPECT_EQ(rope->link(6), nullptr);
    EXPECT_NEAR(weight->transform().position().y, 2, 0.25f);  // hanging, not falling
    EXPECT_NEAR(weight->transform().position().x, 0, 0.05f);

    EXPECT_TRUE(rope->cut(3));
    EXPECT_EQ(cuts, std::vector<int>{3});
    EXPECT_TRUE(rope->isCut(3));
    EXPECT_FALSE(rope->isCut(2));
    h.runFor(1);
    EXPECT_LT(weight->transform().position().y, -1.5f);  // fell with links 3 to 5
    EXPECT_LT(rope->link(4)->transform().position().y, -1);
    EXPECT_NEAR(rope->link(0)->transform().position().y, 5 - 0.25f, 0.1f);  // the top stays up
    EXPECT_GT(rope->link(2)->transform().position().y, 2.9f);
}

TEST_F(RopeTest, CuttingTwiceOrOutOfRangeDoesNothing) {
    h.frame();
    EXPECT_TRUE(rope->cut(0));
    EXPECT_FALSE(rope->cut(0));
    LogCapture log;
    EXPECT_FALSE(rope->cut(6));
    EXPECT_FALSE(rope->cut(-1));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Rope on \"hook\" has no link 6 to cut"));
    EXPECT_FALSE(rope->cutLink(weight));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"weight\" is not one of its links"));
    EXPECT_EQ(cuts, std::vector<int>{0});
    h.runFor(1);
    EXPECT_LT(weight->transform().position().y, -1.5f);  // the whole rope fell from its hook
}

TEST_F(RopeTest, CutsByLinkObjectAndByNameRaiseTheEventToo) {
    EXPECT_EQ(rope->link(0), nullptr);
    EXPECT_TRUE(rope->cut(4));  // before the first step: the rope is built on the spot
    ASSERT_NE(rope->link(0), nullptr);
    EXPECT_TRUE(rope->cutLink(rope->link(2)));
    CallArg linkZero;
    EXPECT_TRUE(Registry::instance().call(*rope, "Cut", linkZero));
    CallArg link;
    link.objectValue = rope->link(5);
    EXPECT_TRUE(Registry::instance().call(*rope, "CutLink", link));
    EXPECT_EQ(cuts, (std::vector<int>{4, 2, 0, 5}));
}

TEST_F(RopeTest, DisablingRemovesTheLinksAndEnablingBuildsAFreshRope) {
    h.frame();
    Handle<GameObject> oldLink = rope->link(0);
    rope->cut(1);
    rope->setEnabled(false);
    EXPECT_EQ(rope->link(0), nullptr);
    EXPECT_FALSE(oldLink->activeSelf());
    h.frame();
    EXPECT_FALSE(oldLink);  // destroyed at the end of the frame
    weight->transform().setPosition({0, 2});
    weight->getComponent<Rigidbody2D>()->setVelocity({0, 0});
    rope->setEnabled(true);
    h.runFor(1);
    EXPECT_FALSE(rope->isCut(1));
    EXPECT_NEAR(weight->transform().position().y, 2, 0.25f);
}
