// The chapter's ending "1-End" played headless: the music after the fade-in and its stop at the slap, the
// three dialogues, the achievement on every visit, the way on into chapter 2 with the progress saved, and the
// waits on the child's hurt picture and the teacher's place that end with their clips when those end
// elsewhere.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "game/chapter1/spider/level1_end.h"
#include "game/foundation/boot/fade.h"
#include "tests/game/chapter1/spider/scene_run.h"

namespace {

struct Ending : scene_run::Run {
    Level1End* script = nullptr;

    void openEnding() {
        ASSERT_TRUE(open("1-End", [] { DataManager::playData.CurrentLevel = 15; }));
        script = h.engine().findObjectOfType<Level1End>();
        ASSERT_TRUE(script && script->mainMusicAudioSource && script->teacher && script->player);
    }
    // Clicks through the three dialogues; false when one does not come.
    bool playThrough() {
        return clickThrough("一章結局0") && clickThrough("一章結局1") && clickThrough("一章結局2");
    }
};

TEST(EndingTest, TheMusicWaitsForTheFadeInAndStopsAtTheSlapThenChapterTwoBeginsWithTheProgressSaved) {
    Ending run;
    run.openEnding();
    engine::AudioSource* music = run.script->mainMusicAudioSource.get();
    const engine::Handle<Fade> fade = Fade::instance();
    ASSERT_TRUE(fade);
    bool playedInFade = false;
    ASSERT_TRUE(run.h.runUntil(
        [&] {
            playedInFade = playedInFade || (fade->fading() && music->isPlaying());
            return !fade->fading();
        },
        3));
    EXPECT_FALSE(playedInFade) << "not while the scene fades in";
    ASSERT_TRUE(run.h.runUntil([&] { return music->isPlaying(); }, 0.2));
    ASSERT_TRUE(run.clickThrough("一章結局0"));
    run.h.frames(2);
    EXPECT_FALSE(music->isPlaying()) << "the slap stops the music";
    EXPECT_TRUE(run.script->Father->enabled());
    ASSERT_TRUE(run.clickThrough("一章結局1"));
    ASSERT_TRUE(run.clickThrough("一章結局2"));
    EXPECT_TRUE(engine::nearlyEqual(run.script->teacher->transform().position(), Level1End::kTeacherPlace));
    EXPECT_FALSE(run.script->Father0->enabled());
    EXPECT_TRUE(run.script->Father2->enabled());

    ASSERT_TRUE(run.h.runUntil([&] { return run.sceneName() == "2-1(Toilet)"; }, 3));
    run.h.frames(2);
    EXPECT_EQ(run.events.count("achievement:Tessaloom.Chapter_1_Finished"), 1);
    EXPECT_LT(run.events.at("dialogue-end:一章結局2"),
              run.events.at("achievement:Tessaloom.Chapter_1_Finished"));
    DataManager::LoadData();
    EXPECT_EQ(DataManager::playData.CurrentLevel, 16);
    EXPECT_EQ(DataManager::playData.HighestLevel, 16);
    EXPECT_EQ(DataManager::playData.Chapter, 2);
    EXPECT_EQ(run.h.log().count(engine::LogLevel::Error), 0);
}

TEST(EndingTest, EveryVisitReportsTheFinishedChapter) {
    for (int visit = 0; visit < 2; ++visit) {
        Ending run;
        run.openEnding();
        ASSERT_TRUE(run.playThrough()) << visit;
        ASSERT_TRUE(run.h.runUntil(
            [&] { return run.events.count("achievement:Tessaloom.Chapter_1_Finished") == 1; }, 1));
    }
}

struct Misfit {
    const char* name;
    // Breaks one awaited value: the child's clip no longer ends on the hurt picture, or the teacher's clip
    // leaves her elsewhere.
    void (*apply)(Level1End&);
    const char* warning;
};

class EndingMisfitTest : public ::testing::TestWithParam<Misfit> {};

TEST_P(EndingMisfitTest, AClipThatEndsElsewhereLetsTheEndingGoOnAndSaysSo) {
    Ending run;
    run.openEnding();
    GetParam().apply(*run.script);
    ASSERT_TRUE(run.playThrough());
    ASSERT_TRUE(run.h.runUntil([&] { return run.sceneName() == "2-1(Toilet)"; }, 3));
    EXPECT_TRUE(run.h.log().contains(engine::LogLevel::Warning, GetParam().warning));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, EndingMisfitTest,
    ::testing::Values(Misfit{"HurtPicture",
                             [](Level1End& e) {
                                 e.hurt = engine::Engine::current().resources().load<engine::Sprite>(
                                     "Art/Characters/CH1 Player/Idle Up#0");
                             },
                             "without his hurt picture"},
                      Misfit{"TeacherPlace",
                             [](Level1End& e) {
                                 // Her clip moves her within a parent that stands one cell to the right.
                                 engine::GameObject* shifted =
                                     engine::Engine::current().createObject("Shifted");
                                 shifted->transform().setPosition({1, 0, 0});
                                 e.teacher->transform().setParent(&shifted->transform(), false);
                             },
                             "the teacher's \"Talk3\" ended at"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
