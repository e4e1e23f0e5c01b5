// The chapter-1 ambient props: the corridor lamps that leapfrog ahead of the player (down through the parts
// of a corridor and never past the last part, or up along one), the flicker within its range at its
// frequency, the corner light frozen until the player comes near, the snore that comes again 3 to 10 s after
// it has ended, and the laugh that plays once.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/render/light2d.h"
#include "engine/testing/harness.h"
#include "game/chapter1/props/lights.h"
#include "game/chapter1/props/sounds.h"

using engine::Vec3;

namespace {

// The world lives in a plain struct apart from the test fixture, so that a test looping over cases
// can build a fresh Room for each and carry no moved lamps or running timers from one case to the
// next.
struct Room {
    engine::test::Harness h;
    engine::GameObject* player = nullptr;

    Room() {
        // An expectation and not an assertion, because the fatal ASSERT macros return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(h.loadScene("Placeholder"));
        player = h.engine().createObject("Player");
        player->tag = "Player";
    }

    // Three lamps start 15 apart from the first part's start point, in the direction of travel: at
    // y 0, 15 and 30 going up, or 0, -15 and -30 going down. The start points are read back from
    // the loop because the parameter has been moved from.
    LightLoop* lamps(bool up, std::vector<Vec3> starts, std::vector<int> numbers) {
        auto* loop = h.engine().createObject("Lamps")->addComponent<LightLoop>();
        loop->Un = up;
        loop->StartPoint = std::move(starts);
        loop->LightNumber = std::move(numbers);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* lamp = h.engine().createObject("Lamp");
            lamp->transform().setPosition(loop->StartPoint[0] + Vec3{0, (up ? 15.0f : -15.0f) * i, 0});
            loop->Lights.push_back(lamp);
        }
        return loop;
    }
    Vec3 at(LightLoop* loop, int lamp) { return loop->Lights[lamp]->transform().position(); }
};

struct AmbientProps : ::testing::Test, Room {};

}  // namespace

TEST_F(AmbientProps, LampsGoingDownLeapfrogThroughThePartsOneAFrameAndNeverPastTheLast) {
    LightLoop* loop = lamps(false, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {2, 1, 3});
    // The lowest place a lamp reaches in this test is -60, so the player stays well past every
    // lamp and distance never holds a move back.
    player->transform().setPosition({0, -1000, 0});  // far below every lamp: one moves each frame
    h.frame();                                       // starts
    struct Step {
        int lamp;
        Vec3 to;
        int number, part;
    };
    // A lamp lands at its part's start point, 15 lower for each number. Part 1 has a count of 1,
    // so it takes numbers 0 and 1, and the third move opens part 2 at number 0. Part 2 has a count
    // of 3, and its number 3 lands at -45; with no part after it, the next move goes on to number
    // 4 at -60.
    const Step steps[] = {
        {0, {100, 0, 0}, 0, 1},   {1, {100, -15, 0}, 1, 1}, {2, {200, 0, 0}, 0, 2},
        {0, {200, -15, 0}, 1, 2}, {1, {200, -30, 0}, 2, 2}, {2, {200, -45, 0}, 3, 2},
        {0, {200, -60, 0}, 4, 2},  // past the last part's count: it only goes on counting
    };
    // The first frame already moved the first lamp.
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (i > 0) h.frame();
        const Step& s = steps[i];
        EXPECT_EQ(at(loop, s.lamp), s.to) << "move " << i;
        EXPECT_EQ(loop->CurrentNumber, s.number) << "move " << i;
        EXPECT_EQ(loop->Part, s.part) << "move " << i;
        // The turn passes round the three lamps, so after lamp 2 it is lamp 0 again.
        EXPECT_EQ(loop->CurrentLight, (s.lamp + 1) % 3) << "move " << i;
    }
}

TEST_F(AmbientProps, ALampMovesOnlyOnceThePlayerIsMoreThanSixteenPastIt) {
    struct Case {
        bool up;
        float playerY;
        bool moves;
    };
    // The first lamp is at 0, so 16 is still too near and 16.5 is enough. The sign follows the
    // direction: a player at 10 going down, or at -10 going up, has not reached it yet.
    const Case cases[] = {
        {false, -16, false}, {false, -16.5f, true}, {false, 10, false},
        {true, 16, false},   {true, 16.5f, true},   {true, -10, false},
    };
    for (const Case& c : cases) {
        Room t;
        LightLoop* loop = t.lamps(c.up, {{0, 0, 0}, {50, 0, 0}, {90, 0, 0}}, {5, 5, 5});
        t.player->transform().setPosition({0, c.playerY, 0});
        // Three frames give room for more than one move, yet only the first lamp may go. With the
        // player at 16.5 the next lamp, at 15, is just 1.5 behind him.
        t.h.frames(3);
        EXPECT_EQ(t.at(loop, 0) != Vec3{}, c.moves) << c.up << " " << c.playerY;
        if (c.moves && c.up) {
            EXPECT_EQ(t.at(loop, 0), (Vec3{0, 45, 0})) << "three places up";
        }
        EXPECT_EQ(t.at(loop, 1), (Vec3{0, c.up ? 15.0f : -15.0f, 0})) << "the next lamp is still far";
    }
}

TEST_F(AmbientProps, TheFlickerChangesAtItsFrequencyWithinItsRangeOfTheStartingIntensity) {
    engine::GameObject* o = h.engine().createObject("Light");
    auto* light = o->addComponent<engine::Light2D>();
    light->intensity = 1;
    auto* flicker = o->addComponent<LightTwinking>();
    flicker->Frequency = 2;
    flicker->TwinkingRange = 0.5f;
    // The intensity must be set before this frame, since the range is measured from the value
    // found at the start. With 1 and a range of 0.5 the light has to stay between 0.5 and 1.5.
    h.frame();  // starts: the starting intensity is kept
    ASSERT_EQ(flicker->LightIntensity, 1);
    const double step = h.engine().time().fixedDeltaTime();
    int changes = 0;
    double since = 0;
    for (int i = 0; i < 1000; ++i) {
        // The fixed step is called by hand and no frame runs in the loop, so the time added up in
        // since matches exactly the steps the flicker has seen.
        flicker->fixedUpdate();
        since += step;
        EXPECT_GE(light->intensity, 0.5f);
        EXPECT_LE(light->intensity, 1.5f);
        // A timer back at 0 marks a change. Two changes a second means 0.5 s between them, and
        // since a change can only fall on a step, it may be off by one step.
        if (flicker->Timer == 0) {
            EXPECT_NEAR(since, 0.5, step + 1e-6) << "a change every half second";
            since = 0;
            ++changes;
        }
    }
    // With a step of 0.02 s, for example, 1000 steps are 20 s and 40 changes; the margin of one
    // covers a last period that was not finished.
    EXPECT_NEAR(changes, 1000 * step * 2, 1);
}

TEST_F(AmbientProps, TheCornerLightWaitsFrozenUntilThePlayerComesNearThenHandsOverToTheFlicker) {
    engine::GameObject* o = h.engine().createObject("Corner Light");
    o->addComponent<engine::Light2D>();
    auto* anim = o->addComponent<engine::Animator>();
    anim->setController("Chapter1/Corridor/Corner Light");
    auto* flicker = o->addComponent<LightTwinking>();
    // Off from the start, so finding it on at the end shows that the corner light handed over.
    flicker->setEnabled(false);
    auto* corner = o->addComponent<CornerLight>();
    // The corner light is destroyed during the test. The handle turns false when that happens,
    // while the raw pointer must not be used after the wait below.
    const engine::Handle<CornerLight> alive = corner;
    player->transform().setPosition({0, 17, 0});
    h.frames(3);
    EXPECT_EQ(anim->speed, 0) << "17 away is not near";
    EXPECT_FALSE(corner->Trigger);
    // The limit is strict: at 17 the clip stays frozen, at 16.9 it runs.
    player->transform().setPosition({0, 16.9f, 0});
    h.frame();
    EXPECT_EQ(anim->speed, 1);
    EXPECT_TRUE(corner->Trigger);
    ASSERT_TRUE(h.runUntil([&] { return !alive; }, 3)) << "the clip's event ends the corner light";
    EXPECT_TRUE(flicker->enabled());
    EXPECT_EQ(o->getComponent<engine::Animator>(), nullptr);
}

TEST_F(AmbientProps, ASnoreComesAgainThreeToTenSecondsAfterItHasEndedAndNeverWhileItPlays) {
    // The wait may be anywhere from 3 to 10 s, so several rounds are run, each in its own room.
    for (int round = 0; round < 4; ++round) {
        Room t;
        engine::GameObject* o = t.h.engine().createObject("Snore");
        auto* source = o->addComponent<engine::AudioSource>();
        source->playOnAwake = false;
        auto* snore = o->addComponent<Snore>();
        snore->bigSnore = source;
        t.h.frame();
        ASSERT_FALSE(source->enabled()) << "a snore that is not playing waits";
        EXPECT_TRUE(snore->One);
        const double start = t.h.time().time;
        t.h.runFor(2.9);
        EXPECT_FALSE(source->enabled()) << "not before 3 s";
        // With the 2.9 s already gone this allows up to 10.4 s, a little over the longest wait, so
        // the bounds below decide and not the timeout.
        ASSERT_TRUE(t.h.runUntil([&] { return source->enabled(); }, 7.5));
        const double waited = t.h.time().time - start;
        EXPECT_GE(waited, 3 - 0.05);
        EXPECT_LE(waited, 10 + 0.05);
        EXPECT_FALSE(snore->One);
    }
}

TEST_F(AmbientProps, TheLaughPlaysTheFirstTimeThePlayerWalksInAndNeverAgain) {
    engine::GameObject* o = h.engine().createObject("Laugh");
    auto* source = o->addComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = h.engine().resources().load<engine::AudioClip>("Sound/Found Player Sound");
    auto* laugh = o->addComponent<HAHAHA>();
    auto* collider = player->addComponent<engine::BoxCollider2D>();
    engine::GameObject* other = h.engine().createObject("Someone");
    laugh->onTriggerEnter2D(*other->addComponent<engine::BoxCollider2D>());
    EXPECT_FALSE(source->isPlaying()) << "only the player";
    laugh->onTriggerEnter2D(*collider);
    EXPECT_TRUE(source->isPlaying());
    // Stopped by hand, so that silence after the second entry means the laugh was not started
    // again.
    source->stop();
    laugh->onTriggerEnter2D(*collider);
    EXPECT_FALSE(source->isPlaying()) << "once a visit";
}
