// The cutscene manager built in code: clips handed to the players by edition, and the scene it leaves for
// when no scene is named.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/video/video_mananger.h"

namespace {

struct VideoManangerTest : ::testing::Test {
    FreshRecords records;
    engine::test::Harness h;

    // Builds a manager with its fields filled in while its object is inactive, then activates it,
    // so that the start-up code sees the finished lists and the playOnStart choice.
    VideoMananger* make(bool playOnStart, std::vector<engine::VideoPlayer*> players) {
        auto* o = h.engine().createObject("Video Manager");
        o->setActive(false);
        auto* m = o->addComponent<VideoMananger>();
        m->playOnStart = playOnStart;
        for (auto* p : players) m->videoPlayers.push_back(p);
        // Both editions list the same two clips in opposite order. A wrong edition or a wrong
        // index therefore gives a player the other clip and fails the comparison.
        m->videos_Mobile = {"Video/Placeholder", "Video/Placeholder Bars"};
        m->videos_Pc = {"Video/Placeholder Bars", "Video/Placeholder"};
        o->setActive(true);
        return m;
    }
    // The audio source is added before the player and does not start by itself, so each player has
    // a source of its own on the same object for the manager to find.
    engine::VideoPlayer* player(const char* name) {
        auto* o = h.engine().createObject(name);
        o->addComponent<engine::AudioSource>()->playOnAwake = false;
        return o->addComponent<engine::VideoPlayer>();
    }
};

}  // namespace

TEST_F(VideoManangerTest, EachPlayerGetsItsClipOfTheEditionAndSendsItsSoundToItsOwnSource) {
    for (bool pc : {false, true}) {
        SCOPED_TRACE(pc ? "PC" : "mobile");
        // The edition is set before the manager is built, because the clips are handed out during
        // its activation inside make.
        DataManager::playData.IsPc = pc;
        ASSERT_TRUE(h.loadScene("Placeholder"));
        engine::VideoPlayer* first = player("Video 1");
        engine::VideoPlayer* second = player("Video 2");
        make(false, {first, second});
        EXPECT_EQ(first->clip(), pc ? "Video/Placeholder Bars" : "Video/Placeholder");
        EXPECT_EQ(second->clip(), pc ? "Video/Placeholder" : "Video/Placeholder Bars");
        EXPECT_EQ(first->targetAudioSource.get(), first->getComponent<engine::AudioSource>());
        EXPECT_EQ(second->targetAudioSource.get(), second->getComponent<engine::AudioSource>());
        h.frames(10);
        EXPECT_FALSE(first->isPlaying()) << "not played on start";
    }
}

TEST_F(VideoManangerTest, APlayerWithoutAClipIsLoggedAndLeftAlone) {
    ASSERT_TRUE(h.loadScene("Placeholder"));
    // Three players meet lists of two clips. Indexes count from zero, so the third player is the
    // "2" of the message and keeps an empty clip name.
    engine::VideoPlayer* players[] = {player("Video 1"), player("Video 2"), player("Video 3")};
    make(false, {players[0], players[1], players[2]});
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no clip for video player 2"));
    EXPECT_EQ(players[2]->clip(), "");
}

// With no scene named, the manager leaves for the next build index: from the disclaimer (1), the menu (2).
TEST_F(VideoManangerTest, WithoutANamedSceneItLoadsTheNextBuildIndex) {
    // The scene is loaded by its build index because the test is about index arithmetic: 1 + 1 = 2
    // is the menu. The extra frame lets the load take effect.
    h.engine().scenes().loadScene(1);
    h.frame();
    ASSERT_EQ(h.activeScene()->name(), "Disclaimer");
    // With no players and no scene name there is no clip to wait for, so starting at once leads
    // straight to the scene change.
    make(true, {});
    ASSERT_TRUE(h.runUntil([&] { return h.activeScene()->name() != "Disclaimer"; }, 3));
    EXPECT_EQ(h.activeScene()->name(), "Menu");
    EXPECT_LT(h.time().time, 2.5) << "after the overlay's fade, well before the disclaimer's own exit";
}
