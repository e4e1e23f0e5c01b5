// The obstacle scatter: templates taken in turn, offsets drawn from the game's random generator and clamped
// so a box stays within 3.5 units of its anchor, anchors left empty on the chapter-3 track, and the tracks
// of both chase scenes leaving a free lane in every stretch.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/chase/framework/obstacle_instantiate.h"
#include "game/foundation/util/random.h"

namespace {

// The root names and box sizes of the templates "Chase Obstacle 0" to "9", in order.
const char* const kNames[] = {"Toy Blocks", "Chair",      "Crayon Box", "Bench",      "Table",
                              "Ball",       "Long Table", "Easel",      "Wide Bench", "Two Chairs"};
const engine::Vec2 kSizes[] = {{1, 0.8f},    {0.6f, 0.8f}, {0.9f, 0.6f}, {1.5f, 0.6f}, {1.1f, 0.96f},
                               {0.7f, 0.7f}, {2, 0.96f},   {0.9f, 1.2f}, {2.4f, 0.6f}, {1.3f, 0.8f}};

int templateOf(const engine::GameObject& obstacle) {
    for (int i = 0; i < 10; ++i)
        if (obstacle.name == kNames[i]) return i;
    return -1;
}

// The draws of Random::Range(a, b) on a generator of its own.
int draw(std::mt19937& g, int a, int b) {
    return std::uniform_int_distribution<int>(a, b - 1)(g);
}

struct Scatter : ::testing::Test {
    engine::test::Harness h;
    engine::GameObject* root = nullptr;
    ObstacleInstantiate* scatter = nullptr;

    void make(int anchors, bool c3, unsigned seed) {
        root = h.engine().createObject("Obstacles");
        root->setActive(false);
        for (int i = 0; i < anchors; ++i) {
            engine::GameObject* a = h.engine().createObject("Anchor", &root->transform());
            a->transform().setPosition({0, -10.0f * i, 0});
        }
        scatter = root->addComponent<ObstacleInstantiate>();
        for (int i = 0; i < 10; ++i) scatter->Obstacles.push_back({"Chase Obstacle " + std::to_string(i)});
        scatter->C3 = c3;
        Random::generator().seed(seed);
        root->setActive(true);
        h.frame();
    }
    engine::GameObject* placed(int anchor) {
        engine::Transform* a = root->transform().child(anchor);
        return a->childCount() ? &a->child(0)->gameObject() : nullptr;
    }
};

}  // namespace

TEST_F(Scatter, EveryAnchorTakesTheNextTemplateStartingFromTheSecond) {
    make(12, false, 7);
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(placed(i), nullptr) << "anchor " << i;
        EXPECT_EQ(templateOf(*placed(i)), expected[i]) << "anchor " << i;
        EXPECT_EQ(placed(i)->transform().parent(), root->transform().child(i)) << "kept under its anchor";
    }
    EXPECT_EQ(scatter->ObstacleNumber, 2);
}

TEST_F(Scatter, OffsetsFollowTheSeededDrawsAndKeepEachBoxNearItsAnchor) {
    const unsigned seed = 2024;
    make(20, false, seed);
    std::mt19937 g(seed);
    for (int i = 0; i < 20; ++i) {
        draw(g, 0, 71);  // drawn for every anchor, whatever C3 says
        const int t = (i + 1) % 10;
        const float a = kSizes[t].x / 2 - 0.5f, b = kSizes[t].y / 2 - 0.5f;
        float x = static_cast<float>(draw(g, -3, 4)), y = static_cast<float>(draw(g, -3, 4));
        if (t == 8) {
            x += a;
            y += b;
        }
        x = engine::clamp(x, a - 3, 3 - a);
        y = engine::clamp(y, b - 3, 3 - b);
        const engine::Vec3 at = placed(i)->transform().position();
        EXPECT_EQ(at, (engine::Vec3{x, -10.0f * i + y, 0})) << "anchor " << i;
        EXPECT_LE(std::abs(at.x) + kSizes[t].x / 2, 3.5f + 1e-4f);
        EXPECT_LE(std::abs(at.y + 10.0f * i) + kSizes[t].y / 2, 3.5f + 1e-4f);
    }
}

TEST_F(Scatter, OnTheChapterThreeTrackAnEmptyAnchorTakesNoTemplatesTurn) {
    const unsigned seed = 99;
    make(40, true, seed);
    std::mt19937 g(seed);
    int number = 0, empty = 0;
    for (int i = 0; i < 40; ++i) {
        if (draw(g, 0, 71) >= 51) {
            EXPECT_EQ(placed(i), nullptr) << "anchor " << i;
            ++empty;
            continue;
        }
        number = (number + 1) % 10;
        draw(g, -3, 4);
        draw(g, -3, 4);
        ASSERT_NE(placed(i), nullptr) << "anchor " << i;
        EXPECT_EQ(templateOf(*placed(i)), number) << "anchor " << i;
    }
    EXPECT_GT(empty, 0) << "the seed leaves some anchors empty";
    EXPECT_EQ(scatter->ObstacleNumber, number);
}

// Each stretch of a track shifts its anchors one unit off the middle, so whatever the draws, the edge lane on
// the other side stays clear: a runner who keeps to it is never hit there. A seed-independent check of the
// scenes' layout.
TEST(ChaseTracks, EveryObstacleLeavesItsStretchsFreeLaneClear) {
    struct Track {
        const char* scene;
        std::map<float, float> legs;  // the middle x of each downward or upward leg, by its anchors' x
    };
    const Track tracks[] = {
        {"1-5(Spider)", {{-106, -105}, {-104, -105}, {-78, -77}, {-76, -77}, {-113, -112}, {-111, -112}}},
        {"3-3(UnSpider)", {{-1, 0}, {1, 0}}},
    };
    for (const Track& track : tracks)
        for (unsigned seed : {1u, 17u, 4242u}) {
            Random::generator().seed(seed);
            engine::test::Harness h;
            ASSERT_TRUE(h.loadScene(track.scene));
            h.frame();
            engine::GameObject* root = h.find("Obstacles");
            ASSERT_NE(root, nullptr);
            int checked = 0;
            for (engine::Transform* anchor : root->transform().children()) {
                const float ax = anchor->position().x;
                const float middle = track.legs.at(ax);
                // Anchors left of the middle keep the right edge lane (+3) free, and the other way round.
                const float freeLane = middle + (ax < middle ? 3.0f : -3.0f);
                for (engine::Transform* o : anchor->children()) {
                    auto* box = o->gameObject().getComponent<engine::BoxCollider2D>();
                    const float left = o->position().x - box->size.x / 2,
                                right = o->position().x + box->size.x / 2;
                    EXPECT_TRUE(right <= freeLane - 0.35f || left >= freeLane + 0.35f)
                        << track.scene << " seed " << seed << ": " << o->gameObject().name << " at "
                        << o->position().x << ", " << o->position().y;
                    ++checked;
                }
            }
            EXPECT_GT(checked, 10) << track.scene;
        }
}
