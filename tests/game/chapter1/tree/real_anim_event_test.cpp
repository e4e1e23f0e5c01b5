// The ends of the real interludes: one dialogue or two with the teacher's picture changed 0.25 s before the
// second, then a fade and the named scene; the nap-time story, then the fade to the next build index.
#include <gtest/gtest.h>

#include "game/chapter1/story_room.h"
#include "game/chapter1/tree/real_anim_event.h"
#include "game/foundation/boot/fade.h"

using grid_world::cell;

namespace {

struct Room : story_room::Room {
    engine::SpriteRenderer* teacher = nullptr;
    engine::SpriteRef turned;

    void build() {
        open(std::vector<std::string>(4, "...."), cell(1, 1));
        teacher = player_world::sprite(*h.engine().createObject("Teacher Real"));
        turned = h.engine().resources().load<engine::Sprite>("Art/Characters/Teacher Real/Idle Right");
    }
    RealAnimEvent* end(bool lv2) {
        auto* e = h.engine().createObject("Interlude")->addComponent<RealAnimEvent>();
        e->teather = teacher;
        e->TeatherRight = turned;
        e->Lv2 = lv2;
        e->DialogString = "1-1Real0";
        e->DialogString2 = "1-1Real1";
        e->NextLevelName = "Walk Demo";
        return e;
    }
};

struct Interlude : ::testing::Test, Room {};

}  // namespace

TEST_F(Interlude, OneDialogueThenTheFadeAndTheNamedScene) {
    build();
    end(false)->AnimEvent();
    ASSERT_TRUE(advance());
    EXPECT_NE(teacher->sprite, turned);
    h.runFor(0.15);
    EXPECT_FALSE(Fade::instance()->fading()) << "0.2 s after the line";
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fading(); }, 0.2));
    EXPECT_FALSE(Fade::instance()->fadingToNextLevel()) << "a fade, then a direct load";
    ASSERT_TRUE(h.runUntil([&] { return h.activeScene()->name() == "Walk Demo"; }, 2));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"1-1Real0"}));
}

TEST_F(Interlude, TwoDialoguesWithTheTeachersPictureChangedBetweenThem) {
    build();
    end(true)->AnimEvent();
    ASSERT_TRUE(advance());
    h.runFor(0.05);
    EXPECT_EQ(teacher->sprite, turned);
    EXPECT_FALSE(hub->charting);
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 0.3));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(h.runUntil([&] { return h.activeScene()->name() == "Walk Demo"; }, 2.5));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"1-1Real0", "1-1Real1"}));
}

TEST_F(Interlude, TheNapTimeStoryEndsInAFadeToTheNextBuildIndex) {
    build();
    h.engine().createObject("Interlude")->addComponent<RainbowRealAnimEvent>()->AnimEvent();
    ASSERT_TRUE(advance());
    EXPECT_EQ(said.keys, (std::vector<std::string>{"1-1Real老師"}));
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 0.3));
}

TEST_F(Interlude, AnEndReachedWhileTheFadeInStillRunsWaitsForItAndStillLeaves) {
    // Each end, its lines done while a slow fade-in runs: the request to fade out would be dropped.
    for (bool rainbow : {false, true}) {
        Room t;
        t.build();
        Fade::instance()->FadeIn(4);
        if (rainbow)
            t.h.engine().createObject("Interlude")->addComponent<RainbowRealAnimEvent>()->AnimEvent();
        else
            t.end(false)->AnimEvent();
        ASSERT_TRUE(t.advance()) << rainbow;
        t.h.runFor(1);
        EXPECT_FALSE(Fade::instance()->fadingToNextLevel()) << rainbow;
        EXPECT_EQ(t.h.activeScene()->name(), "Placeholder") << rainbow;
        // The nap-time story leaves through the fade to the next build index, the other end by name.
        auto left = [&] {
            return rainbow ? Fade::instance() && Fade::instance()->fadingToNextLevel()
                           : t.h.activeScene()->name() == "Walk Demo";
        };
        ASSERT_TRUE(t.h.runUntil(left, 6)) << rainbow;
    }
}
