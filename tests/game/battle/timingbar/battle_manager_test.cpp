// The chapter-3 battle manager: the entry through the intro, the exit event (raised once, after the fade, to
// handlers that may leave while it is raised), refused battles, and the developer's switch.
#include <gtest/gtest.h>

#include <optional>

#include "battle_rig.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/util/battle_cheat_hooks.h"

namespace {

// Finds the scene's own camera by object name, for tests that check how the manager hands the
// picture over and back. Both lookups are dereferenced unchecked, so the loaded scene must hold a
// "Main Camera" with a Camera component.
engine::Camera* exploreCamera(BattleRig& rig) {
    return rig.h.find("Main Camera")->getComponent<engine::Camera>();
}

}  // namespace

// Follows the entry as a chain in which each wait depends on the one before: IntoBattle only
// starts the intro, the intro's Change event shows the rig and swaps the cameras, its barAnim_1
// event lets the bar run, and the bar's first cycle frees the hand. Checking a later stage without
// its wait would read the state of an earlier one.
TEST(BattleManager, TheIntroSwitchesToTheRigAndStartsTheBar) {
    BattleRig rig;
    CH3_BattleManager& manager = *rig.manager;
    manager.mainCamera = exploreCamera(rig);
    manager.IntoBattle(CH3_EmenyType::Gao);
    EXPECT_EQ(rig.bar->enemyType, CH3_EmenyType::Gao);
    EXPECT_TRUE(manager.battling());
    EXPECT_TRUE(manager.inToBattleAnim->currentStateInfo(0).isName("IntoBattle"));
    ASSERT_TRUE(rig.h.runUntil([&] { return manager.battleGameobject->activeSelf(); }, 1))
        << "the intro's Change";
    EXPECT_FALSE(manager.mainCamera->enabled());
    EXPECT_TRUE(manager.battleCamera->enabled());
    EXPECT_EQ(manager.BarAnim->speed, 0) << "the bar stands still under the cover";
    EXPECT_EQ(rig.enemy->getFloat("Type"), 1) << "the bar woke for Gao";
    ASSERT_TRUE(rig.h.runUntil([&] { return manager.BarAnim->speed == 1; }, 1.5)) << "the intro's barAnim_1";
    ASSERT_TRUE(rig.h.runUntil([&] { return rig.bar->canMove; }, 1))
        << "the bar's first cycle sets the hand free";
    EXPECT_EQ(rig.h.log().count(engine::LogLevel::Error), 0);
}

TEST(BattleManager, TheExitEventComesOnceAfterTheFadeToHandlersThatMayLeave) {
    // The fade overlay makes this battle end while the scene's 2 s fade-in is still running, so
    // the exit has to queue behind it.
    BattleRig rig(true);
    CH3_BattleManager& manager = *rig.manager;
    manager.mainCamera = exploreCamera(rig);
    engine::Handle<Fade> fade = Fade::instance();
    ASSERT_TRUE(fade);
    ASSERT_TRUE(fade->fading()) << "the scene's fade-in still runs";

    int leaving = 0, staying = 0;
    engine::Object* sender = nullptr;
    std::optional<bool> outcome;
    float alphaAtRaise = -1;
    double raisedAt = 0;
    // Declared before the handler because the lambda captures it by reference: the id is assigned
    // when add returns, and the handler reads it only later, when the event is raised.
    ExitBattleEventList::Subscription own = 0;
    own = manager.ExitBattleEvent.add([&](engine::Object* s, const ExitBattleArgs& e) {
        // Unsubscribing from inside the raise changes the list while it is being walked. The
        // second handler must still be called in that same raise, which the staying count shows.
        manager.ExitBattleEvent.remove(own);
        ++leaving;
        sender = s;
        outcome = e.playerWin;
        // Read inside the handler, since only the value at the moment of the raise tells whether
        // the fade had finished by then.
        alphaAtRaise = fade->selfImage()->color.a;
        raisedAt = rig.h.time().time;
    });
    manager.ExitBattleEvent.add([&](engine::Object*, const ExitBattleArgs&) { ++staying; });

    manager.IntoBattle(CH3_EmenyType::Punk);
    rig.h.runUntil([&] { return manager.battleGameobject->activeSelf(); }, 1);
    // Values unlike the starting ones, so that the return to 100 health and 0 combo after the exit
    // is a visible reset.
    rig.bar->playerHP = 35;
    rig.bar->comble = 7;
    const double calledAt = rig.h.time().time;
    // The last argument is the length of the fade in seconds, which is why the event may come no
    // sooner than 1 s after this call.
    manager.ExitBattle(true, CH3_EmenyType::Punk, 35, 1);
    // Carries the opposite outcome, so that the recorded result tells which of the two calls
    // counted.
    manager.ExitBattle(false, CH3_EmenyType::Punk, 35, 1);  // the same frame: ignored
    // Four seconds cover what is left of the 2 s fade-in and then the 1 s fade-out.
    ASSERT_TRUE(rig.h.runUntil([&] { return staying > 0; }, 4));
    // A further second gives a wrongly accepted second call time to raise the event again, and a
    // fade back in time to show in the alpha.
    rig.h.runFor(1);
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(staying, 1);
    EXPECT_EQ(sender, &manager);
    EXPECT_EQ(outcome, std::optional<bool>(true)) << "the first call's outcome";
    EXPECT_FLOAT_EQ(alphaAtRaise, 1) << "the picture is fully faded out";
    EXPECT_GE(raisedAt, 2.0) << "the fade-in ended first";
    EXPECT_GE(raisedAt - calledAt, 1.0);
    EXPECT_FLOAT_EQ(fade->selfImage()->color.a, 1) << "the manager never fades back in";

    // Reset for the next battle; the rig hidden, the cameras given back.
    EXPECT_EQ(rig.bar->playerHP, 100);
    EXPECT_EQ(rig.bar->enemyHP, 100);
    EXPECT_EQ(rig.bar->comble, 0);
    EXPECT_FALSE(manager.battleGameobject->activeSelf());
    EXPECT_TRUE(manager.mainCamera->enabled());
    EXPECT_FALSE(manager.battleCamera->enabled());
    EXPECT_FALSE(manager.battling());

    // The next battle in the same scene: only the handler that stayed hears its end.
    manager.IntoBattle(CH3_EmenyType::Punk);
    rig.h.runUntil([&] { return manager.battleGameobject->activeSelf(); }, 1);
    manager.ExitBattle(false, CH3_EmenyType::Punk, 100, 0);
    rig.h.frame();
    EXPECT_EQ(staying, 2) << "a fade of no time raises the event at the end of the frame it ends in";
    EXPECT_EQ(leaving, 1);
}

// The second call names another opponent, so an overwritten enemyType would show. Ten frames pass
// first, which puts it in the middle of the running battle and not in the frame of the first call.
TEST(BattleManager, IntoBattleDuringABattleIsIgnored) {
    BattleRig rig;
    CH3_BattleManager& manager = *rig.manager;
    manager.IntoBattle(CH3_EmenyType::Gao);
    rig.h.frames(10);
    manager.IntoBattle(CH3_EmenyType::Rabbit);
    EXPECT_EQ(rig.bar->enemyType, CH3_EmenyType::Gao);
    EXPECT_TRUE(rig.h.log().contains(engine::LogLevel::Warning, "IntoBattle(Rabbit) ignored"));
}

// Every case must end the same way: an error in the log, exactly one exit event with a loss, and
// the manager free again with its rig hidden. A battle that failed without the event would leave
// its listeners waiting.
TEST(BattleManager, ABattleThatCannotBeFoughtIsLoggedAndEndsAsALoss) {
    struct Case {
        const char* what;
        CH3_EmenyType opponent;
        std::function<void(BattleRig&)> spoil;
        const char* logged;
    };
    // Each row breaks one thing the battle needs. The first breaks only the argument, so its spoil
    // function is empty and has to be tested before it is called.
    const Case cases[] = {
        {"an opponent outside the enumeration", static_cast<CH3_EmenyType>(9), {}, "CH3_EmenyType(9)"},
        {"no opponent", CH3_EmenyType::Punk, [](BattleRig& r) { r.bar->enemy_Animator.reset(); },
         "the opponent"},
        {"an intro without its state", CH3_EmenyType::Punk,
         [](BattleRig& r) { r.manager->inToBattleAnim->setController("Battle/Bar/Block"); },
         "\"IntoBattle\""},
        {"a fighter without its controller", CH3_EmenyType::Gao,
         [](BattleRig& r) { r.player->setController("Battle/Nothing/Here"); }, "the battle player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleRig rig;
        CH3_BattleManager& manager = *rig.manager;
        // Spoiling comes after the rig is built, because the rig's first frame is where the
        // manager gives the fighters their controllers and would undo an earlier change. It comes
        // before IntoBattle, which is to meet the damage.
        if (c.spoil) c.spoil(rig);
        int raised = 0;
        std::optional<bool> outcome;
        manager.ExitBattleEvent.add([&](engine::Object*, const ExitBattleArgs& e) {
            ++raised;
            outcome = e.playerWin;
        });
        manager.IntoBattle(c.opponent);
        rig.h.runFor(3);
        EXPECT_TRUE(rig.h.log().contains(engine::LogLevel::Error, c.logged));
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(outcome, std::optional<bool>(false));
        EXPECT_FALSE(manager.battling()) << "the scene goes on";
        EXPECT_FALSE(manager.battleGameobject->activeSelf());
    }
}

// Separates the two effects of the switch. The full combo is spent with the battle, since the exit
// resets it to 0, while the area length of 10 stays for the next one.
TEST(BattleManager, GodOfFightLastsForTheScenesLaterBattles) {
    BattleRig rig;
    CH3_BattleManager& manager = *rig.manager;
    manager.GodOfFight();
    EXPECT_EQ(rig.bar->comble, 100);
    manager.IntoBattle(CH3_EmenyType::Punk);
    rig.h.runUntil([&] { return manager.battleGameobject->activeSelf(); }, 1);
    manager.ExitBattle(true, CH3_EmenyType::Punk, 100, 0);
    rig.h.frames(2);
    EXPECT_EQ(rig.bar->comble, 0);
    EXPECT_EQ(rig.bar->playerPartMinCount, 10);
    EXPECT_EQ(rig.bar->playerPartMaxCount, 10);
    // Shows the rig directly instead of through the intro, then draws a layout by hand, so the
    // check needs no waiting for a bar cycle.
    rig.show(CH3_EmenyType::Punk);
    rig.bar->RandomParts();
    int run = 0, longest = 0;
    // Finds the longest unbroken run of player blocks; an enemy block sets the count back to 0. An
    // area on blocks 6 to 15, for example, counts up to 10 at block 15, and that maximum survives
    // the reset at block 16.
    for (int i = 0; i < kBarBlocks; ++i) {
        run = rig.bar->IsPlayerBlock(i) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_EQ(longest, 10);
}

// The hook must be set even before a scene is loaded, and its return value tells whether it
// reached a battle.
TEST(BattleManager, TheDeveloperMenusSwitchReachesOnlyTheScenesBattle) {
    ASSERT_TRUE(BattleCheatHooks::godOfFight);
    {
        // The inner scope destroys this harness before the rig creates its own, so the two engines
        // never exist side by side.
        engine::test::Harness h;
        ASSERT_TRUE(h.loadScene("Placeholder"));
        EXPECT_FALSE(BattleCheatHooks::godOfFight()) << "no chapter-3 battle in this scene";
    }
    BattleRig rig;
    EXPECT_TRUE(BattleCheatHooks::godOfFight());
    EXPECT_EQ(rig.bar->playerPartMinCount, 10);
    EXPECT_EQ(rig.bar->comble, 100);
}
