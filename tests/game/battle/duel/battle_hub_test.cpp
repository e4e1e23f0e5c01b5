// The battle hub in the duel demo: the arena camera from the aspect-ratio curves, the ears switched for a
// rogue duel only, and the return after a won duel: the monster gone (its tag read after it went), the count,
// the journal or the Cupid quest, the player free, the monsters' flag cleared, the flag gone with the scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/battle/duel/chapter2_hooks.h"
#include "game/battle/duel/duel_fixture.h"
#include "game/exploration/camera/player_camera.h"
#include "game/foundation/journal/note_button.h"

namespace {

// The monster beaten as the player's strikes would beat it, then the hub's exit played out.
bool winDuel(DuelScene& s) {
    // Strikes until HP is used up, however many that takes, with game time running between strikes
    // so that the monster can react to each.
    while (s.monster->HP > 0) {
        s.monster->Hurt(0.5f);
        s.h.runFor(0.2);
    }
    // The duel is over when isBattling falls, not when HP reaches zero; the hub's exit plays in
    // between. Callers assert the result, because their checks describe the scene after that exit.
    return s.runReading([&] { return !BattleSceneManager::isBattling; }, 8);
}

bool ear(engine::Component* on) {
    // A null component, an object without a listener and a disabled listener all count as not
    // hearing.
    auto* listener = on ? on->getComponent<engine::AudioListener>() : nullptr;
    return listener && listener->enabled();
}

// Whether the journal's icon is fading back in, on whichever layer of its animator the icon lives.
bool iconFadingIn() {
    // False also when there is no button or no animator, so a test that expects false must first
    // assert that the button exists.
    const engine::Animator* a = NoteButton::current() ? NoteButton::current()->anim() : nullptr;
    if (!a) return false;
    for (int layer = 0; layer < a->layerCount(); ++layer)
        if (a->currentStateInfo(layer).name == "smallNoteFadeIn") return true;
    return false;
}

// The scene-wide flag a monster's catch raises.
struct FoundFlag : enemyAI_Monster {
    // Deriving from the monster gives access to its static flag, so a test can raise it without
    // playing out a catch.
    static void raise() { _foundPlayer = true; }
};

}  // namespace

TEST(BattleHub, TheArenaCameraFollowsTheCurvesOfTheScreensRatio) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo"));
    struct Case {
        int width, height;
        MonsterRaceType kind;
        float y, size;
    };
    // The two screens have ratios of about 1.78 and 1.33. The narrower one needs a higher camera
    // and a larger view, and the lion's values differ from those of the other kinds.
    const Case cases[] = {
        {1280, 720, MonsterRaceType::CrowMan, 0.3f, 2.7f},  {1024, 768, MonsterRaceType::CrowMan, 0.4f, 3.0f},
        {1280, 720, MonsterRaceType::MoonMoon, 0.3f, 2.7f}, {1280, 720, MonsterRaceType::Lion, 0.4f, 2.85f},
        {1024, 768, MonsterRaceType::Lion, 0.5f, 3.2f},
    };
    PlayerCamera* camera = s.hub->sceneCamera.get();
    for (const Case& c : cases) {
        engine::Screen::setResolution(c.width, c.height, false);
        s.hub->Type = c.kind;
        // Called directly, with no duel started, so the screen's size and the kind are the inputs
        // that change between rows.
        s.hub->SetCameraSetting();
        const engine::Vec3 at = camera->transform().position();
        // The horizontal position and the depth are the same for all rows; height and view size
        // follow the ratio.
        EXPECT_FLOAT_EQ(at.x, -99.652f) << c.width << "x" << c.height;
        EXPECT_NEAR(at.y, c.y, 1e-4) << c.width << "x" << c.height << " " << MonsterRaceTypeName(c.kind);
        EXPECT_FLOAT_EQ(at.z, -10);
        EXPECT_NEAR(camera->cam()->orthographicSize, c.size, 1e-4);
    }
    const engine::Vec3 before = camera->transform().position();
    // Outside the handled range, so the camera must stay where the last row left it.
    s.hub->Type = static_cast<MonsterRaceType>(4);
    s.hub->SetCameraSetting();
    EXPECT_EQ(camera->transform().position(), before) << "a kind above 3 sets up no camera";
}

TEST(BattleHub, AWonRogueDuelGivesTheSceneBackWithoutTheMonster) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo", [](PlayData& p) { p.SavePoint = 1; }));
    EXPECT_TRUE(ear(s.player));
    EXPECT_FALSE(ear(s.hub->sceneCamera.get()));
    // The found flag and AnimPlaying are raised before the duel, so that finding them cleared
    // afterwards shows that the return did it.
    FoundFlag::raise();
    s.player->AnimPlaying = true;
    ASSERT_TRUE(s.startDuel(MonsterRaceType::CrowMan));
    EXPECT_TRUE(BattleSceneManager::isBattling);
    EXPECT_TRUE(ear(s.hub->sceneCamera.get())) << "a rogue duel is heard from the arena camera";
    EXPECT_FALSE(ear(s.player));

    ASSERT_TRUE(winDuel(s));
    // One more frame before looking for the monster, so that its removal has taken effect.
    s.h.frame();
    EXPECT_EQ(s.h.find("Crow Man"), nullptr);
    EXPECT_EQ(BattleSceneManager::beatMonsterNum, 1);
    EXPECT_FALSE(s.player->AnimPlaying);
    EXPECT_EQ(s.player->anim()->getFloat("Type"), 3);
    EXPECT_FALSE(enemyAI_Monster::foundPlayer()) << "the other monsters may notice the player again";
    EXPECT_TRUE(ear(s.player));
    EXPECT_FALSE(ear(s.hub->sceneCamera.get()));
    ASSERT_NE(NoteButton::current(), nullptr);
    EXPECT_TRUE(iconFadingIn()) << "the journal's icon comes back";
    EXPECT_EQ(s.fighter->DefenseEffectFarme, 28) << "the defence window shortens";

    // The flag goes with the scene.
    BattleSceneManager::isBattling = true;
    // The static flag was raised by hand just before; loading the scene again must reset it and
    // the count, or the new scene would start as if a duel were still on.
    ASSERT_TRUE(s.h.loadScene("Duel Demo"));
    EXPECT_FALSE(BattleSceneManager::isBattling);
    EXPECT_EQ(BattleSceneManager::beatMonsterNum, 0);
}

TEST(BattleHub, TheMonsterShotByCupidHandsTheReturnToTheCupidQuest) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo", [](PlayData& p) { p.SavePoint = 1; }));
    // Static, so that the lambda below can write to it without a capture. It keeps its value
    // between runs in one process and is therefore cleared first.
    static std::string called;
    called.clear();
    // The hook is shared by the whole program, so the earlier one is kept and put back after the
    // duel.
    auto previous = Chapter2Hooks::cupidMonsterInLoveHatingPlayer;
    Chapter2Hooks::cupidMonsterInLoveHatingPlayer = [](engine::GameObject& quest) { called = quest.name; };
    s.hub->cupiEvent = s.h.engine().createObject("Cupid Quest");
    // The tag sits on the patrolling monster, which the win removes, yet it decides who handles
    // the return. The hub must therefore still know it after that object has gone.
    s.crow->specialEvent = "Cupid Monster_Be Shoot";
    ASSERT_TRUE(s.startDuel(MonsterRaceType::CrowMan));
    ASSERT_TRUE(winDuel(s));
    Chapter2Hooks::cupidMonsterInLoveHatingPlayer = previous;
    EXPECT_EQ(called, "Cupid Quest") << "the tag is read after the monster has gone";
    // Without this the next check would also pass if there were no journal button at all.
    ASSERT_NE(NoteButton::current(), nullptr);
    EXPECT_FALSE(iconFadingIn()) << "the quest brings the journal back, not the hub";
}

TEST(BattleHub, TheLionsDuelLeavesTheEarsAloneAndHandsTheWinToTheClassroom) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo"));
    // The name matters: the log line checked below quotes it, which shows that the win was handed
    // to this object.
    s.hub->lionBattle = s.h.engine().createObject("Classroom Lead-in");
    ASSERT_TRUE(s.startDuel(MonsterRaceType::Lion));
    EXPECT_FALSE(s.monster->Teach) << "the lion gives no lesson";
    EXPECT_EQ(s.monster->HP, 10);
    // The opposite of the rogue duel: the player keeps the enabled listener and the arena camera
    // stays deaf.
    EXPECT_TRUE(ear(s.player));
    EXPECT_FALSE(ear(s.hub->sceneCamera.get()));
    s.monster->DontAttack = true;
    ASSERT_TRUE(winDuel(s));
    EXPECT_TRUE(s.h.log().contains("LionBattle.BattleFinished on \"Classroom Lead-in\""));
    EXPECT_NE(s.h.find("Crow Man"), nullptr) << "the lion's duel removes no patrolling monster";
    // A win over the lion isn't counted among the beaten monsters, while the rogue duel above
    // raises the count to 1.
    EXPECT_EQ(BattleSceneManager::beatMonsterNum, 0);
}
