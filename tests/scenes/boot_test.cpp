// The boot scenes played headless: from build index 0 through the logo and the disclaimer to the menu, and
// the loading screen with and without a hand-over.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/files/files.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"
#include "game/foundation/boot/loading_scene.h"
#include "game/foundation/save/data_manager.h"

namespace {
// Runs the boot and loading scenes in real order on the harness clock and checks which scene is
// active, when it changes and what has been written to the save folder. Tests wait on the active
// scene's name and compare elapsed time with the sum of the fades and pauses. The save files and
// the loading screen's hand-over outlive a single harness, so tests set them up beforehand or put
// them back.
std::filesystem::path saveDir() {
    return engine::files::persistentDataPath();
}

bool in(engine::test::Harness& h, const char* scene) {
    // The null check lets this serve as a wait condition even at a moment when no scene is active.
    return h.activeScene() && h.activeScene()->name() == scene;
}
}  // namespace

TEST(BootScenes, FromTheLogoThroughTheDisclaimerToTheMenu) {
    // The files go before the harness is created, so the boot starts without a save and their
    // presence at the end proves that it wrote them.
    for (const char* f : {"Tessaloom.dat", "Tessaloom.setting", "Tessaloom.achieve"})
        std::filesystem::remove(saveDir() / f);
    engine::test::Harness h;
    // Starts by build index, so the test also fails if another scene takes the first place in the
    // build.
    h.engine().scenes().loadScene(0);
    h.frame();
    ASSERT_TRUE(in(h, "Logo"));
    auto* noise = h.find("Brown Noise")->getComponent<engine::AudioSource>();
    h.frame();
    EXPECT_TRUE(noise->isPlaying());

    ASSERT_TRUE(h.runUntil([&] { return !in(h, "Logo"); }, 6));
    EXPECT_NEAR(h.time().time, 5.0, 0.1) << "4 s of noise, then 1 s after the glitch";
    ASSERT_TRUE(in(h, "Disclaimer"));
    double disclaimerStart = h.time().time;
    ASSERT_TRUE(h.runUntil([&] { return !in(h, "Disclaimer"); }, 6));
    EXPECT_NEAR(h.time().time - disclaimerStart, 2 + 2 + 0.5, 0.1) << "fade-in, 2 s, then a 0.5 s fade-out";
    EXPECT_TRUE(in(h, "Menu"));

    for (const char* f : {"Tessaloom.dat", "Tessaloom.setting", "Tessaloom.achieve"})
        EXPECT_TRUE(std::filesystem::exists(saveDir() / f)) << f;
    auto play = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
    auto settings = DataManager::LoadData<SettingData>(DataManager::SettingDataFile);
    ASSERT_TRUE(play && settings);
    EXPECT_TRUE(play->sceneToHere);
    EXPECT_EQ(settings->saveDataVersion, 1.04f);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

TEST(BootScenes, TheLogoClearsOnlyTheActiveEditionsLabel) {
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Logo"));
    // 4.5 s lies between the end of the 4 s of noise and the scene change at about 5 s, so the
    // labels are read after the glitch but while the logo scene still exists.
    ASSERT_TRUE(h.runUntil([&] { return h.time().time > 4.5; }, 6));
    EXPECT_EQ(h.findAny("Version")->getComponent<engine::Text>()->text(), "");
    EXPECT_EQ(h.findAny("Version China")->getComponent<engine::Text>()->text(), "v1.04 CN");
}

TEST(LoadingScreen, WithAHandOverShowsThatChaptersWalkerAndEndsInTheScene) {
    engine::test::Harness h;
    // The hand-over is static and must be set before the scene loads: it names the scene to go to
    // and the chapter whose walker appears.
    LoadingScene::SetLoadingScreen("1-1(Tree)", LoadingScene::Chapter::Two);
    ASSERT_TRUE(h.loadScene("Loading Scene"));
    h.frame();
    EXPECT_TRUE(h.findAny("YuMing_MidSchool")->activeSelf());
    EXPECT_FALSE(h.findAny("YuMing_Kindergarten")->activeSelf());
    EXPECT_FALSE(h.findAny("YuMing_Adult")->activeSelf());
    ASSERT_TRUE(h.runUntil([&] { return !in(h, "Loading Scene"); }, 10));
    EXPECT_TRUE(in(h, "1-1(Tree)"));
    // fade-in 2 s, 1 s, the load, 1 s, the 0.5 s fade-out
    EXPECT_NEAR(h.time().time, 4.5, 0.15);
    // Puts the hand-over back to chapter one, since it would otherwise carry into a later test in
    // the same process; the next one expects the kindergarten walker.
    LoadingScene::SetLoadingScreen("Menu", LoadingScene::Chapter::One);
}

TEST(LoadingScreen, TheWalkerWrapsAtTheScreensEdge) {
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Loading Scene"));
    h.frame();
    engine::GameObject* kid = h.findAny("YuMing_Kindergarten");
    ASSERT_TRUE(kid->activeSelf());
    EXPECT_NEAR(kid->transform().localScale().x, 1.2f, 1e-5);
    kid->transform().setPosition({9.0f, -4, 0});
    double start = h.time().time;
    // The walker moves right from 9.0, so a negative x can only mean that it has wrapped. It has
    // 0.35 units to go at 2 units a second, about 0.175 s.
    ASSERT_TRUE(h.runUntil([&] { return kid->transform().position().x < 0; }, 1));
    EXPECT_NEAR(h.time().time - start, 0.35 / 2, 0.03) << "16 : 9 wraps at 9.35, walking 2 units a second";
    // The tolerance is far smaller than one frame's walk, so the walker must be placed on the left
    // edge itself, without carrying over any overshoot.
    EXPECT_NEAR(kid->transform().position().x, -9.35, 1e-3);
}
