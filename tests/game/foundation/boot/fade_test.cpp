// The fade overlay: picture and volume ramps, dropped requests, scene changes, stopping, and the waits for a
// fade to end.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"

namespace {

// Builds a real overlay in a harness, steps it frame by frame and compares the image colour and
// the listener volume with the saved setting. The constructor writes a volume of 0.8 to the save
// file before an overlay exists; make() then builds canvas and overlay, and waking the overlay
// reads that file and applies the options set on it. Tests send requests through the fade pointer,
// step frames and read alpha() and master(). Settings and volume are reached through static
// members, so they outlive a single harness and have to be set up before they are checked.
struct FadeTest : ::testing::Test {
    engine::test::Harness h;
    Fade* fade = nullptr;

    FadeTest() {
        DataManager::settingData = SettingData{};
        DataManager::settingData.AudioListener_volume = 0.8f;
        DataManager::SaveData();  // the overlay reloads the files when it wakes
        EXPECT_TRUE(h.loadScene("Placeholder"));
    }
    ~FadeTest() override { DataManager::settingData = SettingData{}; }

    // The overlay is kept inactive while its options are set, because waking is the moment it
    // decides whether to fade in and for how long.
    Fade* make(bool fadeIn = true, float fadeInTime = 2) {
        auto* canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* o = h.engine().createObject("Fade", &canvas->transform());
        o->setActive(false);
        o->addComponent<engine::Image>();
        fade = o->addComponent<Fade>();
        fade->notFadeInOnStart = !fadeIn;
        fade->defaultFadeInTime = fadeInTime;
        o->setActive(true);
        return fade;
    }
    float alpha() { return fade->selfImage()->color.a; }
    float master() { return engine::AudioListener::volume(); }
};

// Runs the waits; notes in its update whether the wait had already ended in that frame.
struct Waiter : engine::Component {
    bool waited = false;
    // Holds what waited was at the latest update, so a wait that ends later in the same frame
    // leaves it false.
    bool waitedBeforeUpdate = false;
    void update() override { waitedBeforeUpdate = waited; }
};

}  // namespace

TEST_F(FadeTest, WakesFadingInFromBlackWithTheVolume) {
    make(true, 1);
    EXPECT_TRUE(fade->fading());
    EXPECT_FLOAT_EQ(alpha(), 1);
    h.frames(25);  // 0.5 s
    // Half of the one-second ramp: alpha falls from 1 to 0.5 while the volume climbs from 0 to 0.8
    // * 0.5 = 0.4. The tolerance leaves room for a frame step of 0.02.
    EXPECT_NEAR(alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(master(), 0.4f, 0.03f);
    h.frames(30);
    EXPECT_FALSE(fade->fading());
    EXPECT_EQ(alpha(), 0) << "ends exactly on its end colour";
    EXPECT_FLOAT_EQ(master(), 0.8f);
}

TEST_F(FadeTest, ARequestDuringAFadeIsDropped) {
    make(true, 2);
    fade->FadeOutToNextLevel(0.25f);
    EXPECT_FALSE(fade->fadingToNextLevel());
    // 120 frames are 2.4 s, longer than the 2 s fade-in and the 0.25 s request together, so a
    // request that was merely queued would have changed the scene by now.
    h.frames(120);
    EXPECT_EQ(h.activeScene()->name(), "Placeholder");
    fade->FadeIn(1);
    fade->FadeOut(1);  // dropped: the fade-in runs
    h.frames(60);
    EXPECT_EQ(alpha(), 0);
}

TEST_F(FadeTest, KeepTheAudioAndMuteLeaveTheVolume) {
    make(false);
    engine::AudioListener::setVolume(0.3f);
    fade->FadeOut(engine::Color(1, 0, 0, 1), 0.2f, true);
    h.frames(15);
    EXPECT_FLOAT_EQ(master(), 0.3f);
    EXPECT_EQ(fade->selfImage()->color, engine::Color(1, 0, 0, 1));

    DataManager::settingData.Mute = true;
    // Zero differs from the 0.8 an unmuted fade-in would end on, so a volume change would show.
    engine::AudioListener::setVolume(0);
    fade->FadeIn(0.2f);
    h.frames(15);
    EXPECT_FLOAT_EQ(master(), 0) << "no fade touches the volume while muted";
    fade->FadeOut_Audio(0.2f);
    h.frames(15);
    EXPECT_FLOAT_EQ(master(), 0);
}

TEST_F(FadeTest, AudioFadesRampOnlyTheVolume) {
    make(false);
    fade->selfImage()->color = engine::Color(0, 0, 0, 0.25f);
    fade->FadeOut_Audio(0.4f);
    // 10 frames are 0.2 s, half of the fade, which takes the volume from 0.8 to 0.4.
    h.frames(10);
    EXPECT_NEAR(master(), 0.4f, 0.03f);
    h.frames(15);
    EXPECT_FLOAT_EQ(master(), 0);
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    fade->FadeIn_Audio(0);
    EXPECT_FLOAT_EQ(master(), 0.8f) << "a fade of no length ends on its end value at once";
}

TEST_F(FadeTest, AFadeOfNoLengthEndsOnItsEndColourAtOnce) {
    make(false);
    // No frame is stepped between these calls, so the end values must be set inside the call, and
    // the fading state must be cleared there too or the following FadeIn would be dropped.
    fade->FadeOut(0);
    EXPECT_EQ(alpha(), 1);
    EXPECT_FLOAT_EQ(master(), 0);
    fade->FadeIn(0);
    EXPECT_EQ(alpha(), 0) << "the screen is not left black";
    EXPECT_FLOAT_EQ(master(), 0.8f);
    EXPECT_FALSE(fade->fading());
}

TEST_F(FadeTest, WithoutAFadeInTheVolumeIsSetAtOnce) {
    engine::AudioListener::setVolume(0.1f);
    make(false);
    EXPECT_FLOAT_EQ(master(), 0.8f);
    EXPECT_FALSE(fade->fading());
}

TEST_F(FadeTest, StopAllFadeEffectClearsButStaysFading) {
    make(false);
    fade->FadeOut(1);
    h.frames(10);
    // At 0.2 s into a one-second fade the image is partly black, so a clear colour here comes from
    // the stop and not from the fade.
    fade->StopAllFadeEffect();
    EXPECT_EQ(fade->selfImage()->color, engine::Color::clear());
    EXPECT_TRUE(fade->fading());
    fade->FadeIn(0.1f);
    h.frames(10);
    EXPECT_EQ(fade->selfImage()->color, engine::Color::clear());
}

TEST_F(FadeTest, FadesOutThenLoadsTheScene) {
    make(false);
    fade->FadeOutToTargetLevel(0.25f, "Placeholder");
    EXPECT_TRUE(fade->fadingToNextLevel());
    EXPECT_TRUE(fade->fading());
    // The handle turns false once the overlay is destroyed. The plain fade pointer dangles after
    // the scene change and must not be used from then on.
    engine::Handle<Fade> old = fade;
    h.frames(10);
    EXPECT_TRUE(old) << "the scene stays until the fade has ended";
    EXPECT_NEAR(alpha(), 0.8f, 0.05f);
    h.frames(5);
    EXPECT_FALSE(old) << "then the named scene replaced it";
    EXPECT_FLOAT_EQ(master(), 0);
}

TEST_F(FadeTest, TheSameLevelOutsideTheBuildListIsLoadedAgainByItsName) {
    // The precondition of the test: with a negative build index the scene cannot be reloaded by
    // index, so the name has to be used.
    ASSERT_LT(h.activeScene()->buildIndex(), 0);
    make(false);
    fade->FadeOutToSameLevel(0.25f);
    engine::Handle<Fade> old = fade;
    h.frames(15);
    EXPECT_FALSE(old) << "the scene was replaced";
    EXPECT_EQ(h.activeScene()->name(), "Placeholder");
    EXPECT_FALSE(h.log().contains(engine::LogLevel::Error, "")) << "no load of build index -1";
}

TEST_F(FadeTest, InstanceIsTheScenesOverlayOrNothing) {
    EXPECT_EQ(Fade::instance(), nullptr);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Info, "Could not find the class - Fade"));
    make(false);
    EXPECT_EQ(Fade::instance(), fade);
}

TEST_F(FadeTest, WakingReloadsTheSaveFiles) {
    DataManager::settingData.AudioListener_volume = 0.1f;  // not saved: lost at the next scene
    make(false);
    EXPECT_FLOAT_EQ(DataManager::settingData.AudioListener_volume, 0.8f);
}

TEST_F(FadeTest, TheWaitsEndInTheFrameTheFadeEndsAndAtOnceWithoutOne) {
    using Wait = engine::Routine (*)(engine::Handle<Fade>);
    struct Case {
        const char* what;
        Wait wait;
        bool beforeUpdate;  // goes on in the physics step, ahead of the frame's updates
    };
    auto* waiter = h.engine().createObject("Waiter")->addComponent<Waiter>();
    make(false);
    for (const Case& c : {Case{"physics steps", &Fade::physicsStepsWhileFading, true},
                          Case{"end of frames", &Fade::endOfFramesWhileFading, false}}) {
        SCOPED_TRACE(c.what);
        // A lambda coroutine reads its captures from the lambda object, so waitFor must outlive
        // the routines started from it. They finish inside this loop pass.
        auto waitFor = [waiter, &c](engine::Handle<Fade> overlay) -> engine::Routine {
            waiter->waited = false;
            co_await c.wait(overlay);
            waiter->waited = true;
        };
        // A routine runs inside startRoutine up to its first suspension, so the flag can be
        // checked without stepping a frame.
        waiter->startRoutine(waitFor(nullptr));
        EXPECT_TRUE(waiter->waited) << "no overlay: at once";
        waiter->startRoutine(waitFor(fade));
        EXPECT_TRUE(waiter->waited) << "no fade runs: at once";

        fade->FadeOut(0.25f);
        waiter->startRoutine(waitFor(fade));
        // The bound of 50 frames, one second, ends the loop if a fade of 0.25 s never finishes.
        for (int frame = 0; frame < 50 && fade->fading(); ++frame) {
            EXPECT_FALSE(waiter->waited) << "frame " << frame << ": the fade still runs";
            h.frame();
        }
        ASSERT_FALSE(fade->fading());
        EXPECT_TRUE(waiter->waited) << "ended in the frame the fade ended";
        // A wait resumed in the physics step sets the flag before that frame's update copies it,
        // giving true; one resumed at the end of the frame sets it after the copy, giving false.
        EXPECT_EQ(waiter->waitedBeforeUpdate, c.beforeUpdate);
    }
}
