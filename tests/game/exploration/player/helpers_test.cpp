// The small player helpers: the cutscene walker, taps along a strip, the footstep relay and the outline
// mask.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/exploration/player/fix_node.h"
#include "game/exploration/player/player_animation_controller.h"
#include "game/exploration/player/player_audio_controller.h"
#include "game/exploration/player/player_shadow.h"
#include "game/exploration/player_world.h"
#include "game/foundation/audio/audio_player.h"

using engine::Vec2;
using engine::Vec3;
using grid_world::cell;

// The walk covers speed times 0.02 s a frame: 1 unit at speed 5 takes 10 frames, and so do 2 units
// at speed 10. The cases run in order, each starting where the last one ended, and the facing is
// free of the direction walked, as the walk to the right with Left shows.
TEST(CutsceneWalker, WalksStraightWithTheGivenFacingAndLookThenStands) {
    engine::test::Harness h;
    // Asleep until the animator has its controller; z = 3 gives the check of the floor's plane
    // something to flatten.
    engine::GameObject* o = player_world::asleep(h, "Father", {1, 1, 3});
    o->addComponent<engine::Animator>()->setController("Player Second/Player Second");
    auto* walker = o->addComponent<PlayerAnimationController>();
    o->setActive(true);
    engine::Animator* a = walker->ani();
    struct Case {
        Vec2 to;
        bool run;
        PlayerAnimationController::PlayerDirection facing;
        float speed;
        int steps;  // to arrive
    };
    using D = PlayerAnimationController::PlayerDirection;
    for (const Case c : {Case{{1, 1}, false, D::Up, 2, 0}, Case{{2, 1}, true, D::Left, 5, 10},
                         Case{{2, -1}, false, D::Down, 10, 10}}) {
        walker->MoveToOneDirectionPos(c.to, c.run, c.facing, c.speed);
        EXPECT_EQ(a->getFloat("Direction"), static_cast<float>(c.facing));
        EXPECT_EQ(walker->moving(), c.steps > 0);
        // Idle is 0 standing, 1 walking and 2 running; a target already reached never leaves 0.
        EXPECT_EQ(a->getFloat("Idle"), c.steps == 0 ? 0.0f : (c.run ? 2.0f : 1.0f));
        h.frames(c.steps);
        EXPECT_FALSE(walker->moving()) << c.to.x << "," << c.to.y;
        EXPECT_EQ(a->getFloat("Idle"), 0);
        EXPECT_EQ(walker->trans().position().xy(), c.to);
    }
    EXPECT_EQ(walker->trans().position().z, 0) << "a walk puts it on the floor's plane";
    a->setFloat("Idle", 2);
    walker->Play("Run");
    h.frame();
    EXPECT_EQ(a->currentStateInfo(0).name, "Run");
}

TEST(StripTaps, ATapWalksAlongTheStripClampedAndRedirectsAWalkWithTheMarkerOnThePoint) {
    // Declared before the harness, so it outlives the harness when the test ends.
    player_world::Scheme taps(false);
    engine::test::Harness h;
    // The floor is the middle row; the controller's own taps refuse the walls above and below.
    grid_world::build(h, {"##########", "..........", "##########"});
    Player_Second* player = player_world::laterChapter(h, cell(4, 1), 4);
    player->ClickTip = player_world::marker(h);
    player_world::camera(h, {5, 1.5f, -10});
    engine::GameObject* strip = h.engine().createObject("Strip");
    auto* fix = strip->addComponent<FixNode>();
    fix->player = player;
    // A tap's x is clamped to Min and Max and its y replaced by the player's: (0.6, 2.7) becomes
    // (2.2, 1.5), in cell (2, 1). The walk then ends on that cell's centre, not on the clamped
    // point.
    fix->Min = 2.2f;
    fix->Max = 7.6f;
    h.frame();
    player_world::tap(h, {0.6f, 2.7f, 0});
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(player->transform().position(), cell(2, 1)) << "left of Min: the cell of (Min, the player's y)";
    // While walking, a tap redirects the walk and the marker shows on the clamped point itself.
    player_world::tap(h, {9.5f, 1.5f, 0});
    // Fatal, because the next tap tests a redirect only if a walk is under way.
    ASSERT_TRUE(player->Moving);
    player_world::tap(h, {8.8f, 0.2f, 0});
    EXPECT_EQ(player->ClickTip->transform().position(), (Vec3{7.6f, 1.5f, 0}));
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(player->transform().position(), cell(7, 1));
    // Locked, the strip takes no taps.
    player->AnimPlaying = true;
    player_world::tap(h, {3.5f, 1.5f, 0});
    EXPECT_FALSE(player->Moving);
}

// The gap is measured from the previous call, even a silent one outside a pile: the third case
// would reach 0.12 s and sound if only sounding steps restarted it. A call in a pile does not
// restart it, which is why the fifth case sounds with no added time.
TEST(FootstepRelay, AStepSoundsAfterAGapOfMoreThanATenthAndNeverInADollPile) {
    engine::test::Harness h;
    grid_world::build(h, {"...."});
    Player_n* player = player_world::chapterOne(h, cell(0, 0), 5);
    engine::GameObject* sounds = h.engine().createObject("Audio Player");
    auto* source = h.engine()
                       .createObject("Player Walking Sound", &sounds->transform())
                       ->addComponent<engine::AudioSource>();
    source->clip = h.engine().resources().load<engine::AudioClip>("Sound/Walking Sound");
    source->playOnAwake = false;
    auto* relay = h.engine().createObject("Relay")->addComponent<PlayerAudioController>();
    relay->audioPlayer = sounds->addComponent<AudioPlayer>();
    struct Case {
        const char* what;
        bool linked, inDolls;
        double gap;
        bool sounds;
    };
    const Case cases[] = {
        {"after a long gap", true, false, 0.2, true},
        {"0.06 s after the last call", true, false, 0.06, false},
        {"0.06 s after that: the gap restarted", true, false, 0.06, false},
        {"in a doll pile", true, true, 0.2, false},
        {"out again: the gap kept growing", true, false, 0.0, true},
        {"the later-chapter player: never silenced", false, true, 0.2, true},
    };
    for (const Case& c : cases) {
        // Without a linked player the relay has no pile flag to ask, so IsInDolls set on the
        // player below has no effect.
        relay->player_n = c.linked ? player : nullptr;
        player->IsInDolls = c.inDolls;
        // Cuts off the last case's sound, so isPlaying reports only this call's.
        source->stop();
        h.runFor(c.gap);
        relay->PlayWalkingAudio_Player();
        EXPECT_EQ(source->isPlaying(), c.sounds) << c.what;
    }
}

TEST(OutlineMask, CopiesThePlayersSpriteAndFlipInTheSameFrameAndFollowsIt) {
    engine::test::Harness h;
    engine::GameObject* hero = h.engine().createObject("Hero");
    auto* body = player_world::sprite(*hero);
    engine::GameObject* o = player_world::asleep(h, "Outline", {});
    o->addComponent<engine::SpriteMask>();
    auto* shadow = o->addComponent<PlayerShadow>();
    shadow->player = body;
    shadow->playerTransform = hero;
    o->setActive(true);
    h.frame();
    body->sprite = h.engine().resources().load<engine::Sprite>("Art/Player/CH1 Left");
    body->flipX = true;
    hero->transform().setPosition({3, 2, 0});
    // One frame only after the change: a copy that ran a frame late would still show the old
    // sprite, flip and position.
    h.frame();
    EXPECT_EQ(shadow->SelfMask->sprite, body->sprite);
    EXPECT_EQ(o->transform().localScale(), (Vec3{-1, 1, 1}));
    EXPECT_EQ(o->transform().position(), (Vec3{3, 2, 0}));
    // The flip is carried by the sign of the mask's x scale, so turning back must bring it from -1
    // to 1 again.
    body->flipX = false;
    h.frame();
    EXPECT_EQ(o->transform().localScale(), (Vec3{1, 1, 1}));
}
