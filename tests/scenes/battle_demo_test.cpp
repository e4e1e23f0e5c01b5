// The battle demo scenes played headless: pictures of the bar, of Gao's split and of the bottle ring, taken
// mid-battle by a pressing player and checked block by block; and a lost battle after which the demo leaves
// the exit event before its scene loads again. (The play scripts under tests/play/ win and lose the demos.)
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "battle_bot.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/battle/timingbar/ch3_battle_manager.h"
#include "game/foundation/util/random.h"
#include "support/folders.h"

namespace {

struct Outcome {
    std::optional<bool> playerWin;
    bool demoLeftFirst = false;  // the demo's own handler had left the event when ours ran
};

// What a picture must show at a moment of the battle, checked (and written to the scratch folder) the first
// frame the moment comes.
struct Picture {
    std::string name;
    std::function<bool(NewMovebar&)> moment;
    std::function<void(NewMovebar&, const engine::Picture&)> check;
    bool taken = false;
};

// The colour the battle camera shows at a world point.
engine::Rgba8 colourAt(NewMovebar& bar, const engine::Picture& picture, engine::Vec3 world) {
    const engine::Vec3 screen = bar.mainCamera->worldToScreenPoint(world);
    return picture.at(static_cast<int>(screen.x), picture.height - 1 - static_cast<int>(screen.y));
}

bool isPlayerOrange(engine::Rgba8 c) {
    return c.r == 0xf2 && c.g == 0xa3 && c.b == 0x3a;
}

// Plays the scene's battle to its end, or until `enough` says so.
Outcome playBattle(engine::test::Harness& h, bool playToWin, double maxSeconds,
                   std::vector<Picture>* pictures = nullptr, const std::function<bool()>& enough = {}) {
    Outcome out;
    engine::Handle<CH3_BattleManager> manager = CH3_BattleManager::instance();
    EXPECT_TRUE(manager);
    if (!manager) return out;
    EXPECT_TRUE(h.runUntil([&] { return manager->battling(); }, 4)) << "the battle starts after the fade-in";
    manager->ExitBattleEvent.add([&](engine::Object*, const ExitBattleArgs& e) {
        out.playerWin = e.playerWin;
        out.demoLeftFirst = manager->ExitBattleEvent.count() == 1;
    });
    NewMovebar& bar = *manager->newMovebar;
    BattleBot bot(playToWin);
    auto* render = engine::RenderSystem::find();
    h.runUntil(
        [&] {
            if (out.playerWin || (enough && enough())) return true;
            if (pictures)
                for (Picture& p : *pictures)
                    if (!p.taken && p.moment(bar)) {
                        p.taken = true;
                        EXPECT_TRUE(
                            render->screenshot(support::scratchFolder("battle-demo") / (p.name + ".png")));
                        p.check(bar, render->capture());
                    }
            bot.look(bar);
            return false;
        },
        maxSeconds);
    return out;
}

// The picture of the bar mid-sweep: a player block shows orange, an enemy block not.
Picture barPicture() {
    return {"bar mid-battle",
            [](NewMovebar& b) {
                return b.canMove && b.type == BarMode::Attack && b.tran().localPosition().x > 0;
            },
            [](NewMovebar& b, const engine::Picture& p) {
                int orange = 0, other = 0;
                for (int i = 0; i < kBarBlocks; ++i)
                    (isPlayerOrange(colourAt(b, p, b.tile(i)->transform().position())) == b.IsPlayerBlock(i)
                         ? orange
                         : other)++;
                EXPECT_EQ(other, 0) << "every block shows its kind";
            }};
}

// The pictures each battle is checked by.
std::vector<Picture> picturesOf(const std::string& scene) {
    if (scene == "Battle Demo (Punk)") return {barPicture()};
    if (scene == "Battle Demo (Gao)")
        return {{"Gao's split", [](NewMovebar& b) { return b.type == BarMode::GaoSplit && b.canMove; },
                 [](NewMovebar& b, const engine::Picture& p) {
                     for (int i = 0; i < kBarBlocks; ++i) {
                         EXPECT_EQ(isPlayerOrange(colourAt(b, p, b.bar2->tile(i)->transform().position())),
                                   b.bar2->IsPlayerBlock(i))
                             << "second row, block " << i;
                         EXPECT_EQ(isPlayerOrange(colourAt(b, p, b.tile(i)->transform().position())),
                                   b.IsPlayerBlock(i))
                             << "main row, block " << i;
                     }
                 }}};
    if (scene == "Battle Demo (Father)")
        return {{"the bottle ring", [](NewMovebar& b) { return b.bar3->canMove && b.bar3->Speed >= 360; },
                 [](NewMovebar& b, const engine::Picture& p) {
                     int shown = 0;
                     for (int i = 0; i < kBarBlocks; ++i)
                         shown += isPlayerOrange(colourAt(b, p, b.bar3->tile(i)->transform().position())) ==
                                  b.bar3->IsPlayerBlock(i);
                     EXPECT_EQ(shown, kBarBlocks) << "the ring's blocks in view with their kinds";
                 }}};
    return {};
}

struct BattleDemo : ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(BattleDemo, ShowsWhatThePressMeets) {
    Random::generator().seed(7);
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene(GetParam()));
    std::vector<Picture> pictures = picturesOf(GetParam());
    playBattle(h, true, 60, &pictures, [&] { return pictures.front().taken; });
    for (const Picture& p : pictures) EXPECT_TRUE(p.taken) << p.name;
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(BarSplitAndRing, BattleDemo,
                         ::testing::Values("Battle Demo (Punk)", "Battle Demo (Gao)", "Battle Demo (Father)"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(13, name.size() - 14);
                         });

TEST(BattleDemoLost, TheDemoLeavesTheExitEventAndLoadsItselfAgain) {
    Random::generator().seed(7);
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Battle Demo (FatherFinal)"));
    const engine::Handle<CH3_BattleManager> first = CH3_BattleManager::instance();
    const Outcome o = playBattle(h, false, 60);
    ASSERT_TRUE(o.playerWin.has_value());
    EXPECT_FALSE(*o.playerWin);
    EXPECT_TRUE(o.demoLeftFirst) << "the demo left the event before its scene went";
    h.frame();
    EXPECT_FALSE(first) << "the scene loaded itself again";
    ASSERT_TRUE(CH3_BattleManager::instance());
    EXPECT_TRUE(h.runUntil([&] { return CH3_BattleManager::instance()->battling(); }, 4))
        << "and starts its battle anew";
}
