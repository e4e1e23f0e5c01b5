// The cutscene sequence, its skip tip and the long-press skip.
#include "game/foundation/video/video_mananger.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/raw_image.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"

namespace {

// The primary pointer is the first touch; a held left mouse button counts as one.
bool pointerPhase(std::initializer_list<engine::TouchPhase> phases) {
    // A touch may only be read once the count shows there is one. With no touch the answer is
    // false for any list of phases, so update() sees neither a press nor a release.
    if (engine::Input::touchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::getTouch(0).phase;
    return std::find(phases.begin(), phases.end(), phase) != phases.end();
}

engine::RawImage* picture(engine::VideoPlayer& player) {
    return player.getComponent<engine::RawImage>();
}

void setAlpha(engine::Text& text, float alpha) {
    // The clamp lets the tip's fades end: their loops stop only at 1 or 0. An alpha of 0.98 raised
    // by 0.05 becomes 1, not 1.03.
    text.color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace

void VideoMananger::awake() {
    // The clip list is chosen once, by the saved control mode. Both lists run parallel to
    // videoPlayers, so a null player still uses up its index.
    const std::vector<std::string>& clips = DataManager::playData.IsPc ? videos_Pc : videos_Mobile;
    for (size_t i = 0; i < videoPlayers.size(); ++i) {
        engine::VideoPlayer* player = videoPlayers[i].get();
        if (!player) continue;
        if (i < clips.size())
            player->setClip(clips[i]);
        else
            engine::log::error("VideoMananger on \"{0}\": no clip for video player {1}", name(), i);
        player->targetAudioSource = player->getComponent<engine::AudioSource>();
    }
}

void VideoMananger::start() {
    if (playOnStart) StartPlayingVideo();
}

void VideoMananger::StartPlayingVideo() {
    startRoutine(PlayingVideo());
}

engine::Routine VideoMananger::PlayingVideo() {
    engine::Engine& e = engine::Engine::current();
    // One index ties together the player, its clip and its subtitle key, so the three lists must
    // keep the same order.
    for (size_t i = 0; i < videoPlayers.size(); ++i) {
        if (moveDia) {
            // The old subtitles are reset before the new key is parsed, and the clip waits until
            // they run, so that picture and lines start together. A clip without a key gets an
            // empty one.
            moveDia->ResetParameters();
            moveDia->videoName = i < videoNames.size() ? videoNames[i] : std::string();
            moveDia->Init();
            co_await engine::until(moveDia->WaitUntil_ShowingText());
        }
        // The handle is tested again after each wait, because the player can be destroyed while
        // this routine is suspended.
        engine::Handle<engine::VideoPlayer> player = videoPlayers[i];
        if (!player) continue;
        player->play();
        co_await engine::endOfFrame();
        if (!player) continue;
        if (engine::RawImage* image = picture(*player)) image->setEnabled(true);
        // The frame already waited for is taken off the length: a 10 second clip after a 0.02
        // second frame waits 9.98 seconds. The wait, not the player, decides when the next clip
        // starts.
        co_await engine::realSeconds(player->length() - e.time().deltaTime());
        if (!player) continue;
        if (engine::RawImage* image = picture(*player)) image->setEnabled(false);
    }
    float turnOff = 0;
    if (ani_TVTurnOff) {
        ani_TVTurnOff->setTrigger("Turn Off");
        turnOff = ani_TVTurnOff->currentStateInfo(0).length;
    }
    // Without an animator this waits zero seconds and the fade follows.
    co_await engine::realSeconds(turnOff);
    co_await FadeOutToNextLevel();
}

void VideoMananger::update() {
    if (isSkipingVideo) return;
    if (showingSkipVideoTip) {
        if (pointerPhase(
                {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Stationary})) {
            // The press that opened the tip counts as well if it is held on. At 0.02 seconds a
            // frame the skip comes after about 75 frames.
            longPressCounter += engine::Engine::current().time().deltaTime();
            if (longPressCounter > kLongPressTime) startRoutine(SkipVideo());
        }
        // A release starts the count again, so several short presses never add up to a skip.
        if (pointerPhase({engine::TouchPhase::Ended, engine::TouchPhase::Canceled})) longPressCounter = 0;
    } else if (pointerPhase({engine::TouchPhase::Began})) {
        startRoutine(ShowSkipVideoTip());
    }
}

engine::Routine VideoMananger::ShowSkipVideoTip() {
    showingSkipVideoTip = true;
    engine::Engine& e = engine::Engine::current();
    // At 2.5 a second a full fade takes 0.4 seconds. The tip is tested every frame, so the loop
    // also ends if its object goes away.
    while (skipVideoTip && skipVideoTip->color.a < 1) {
        setAlpha(*skipVideoTip, skipVideoTip->color.a + e.time().deltaTime() * 2.5f);
        co_await engine::nextFrame();
    }
    co_await engine::realSeconds(5);
    while (skipVideoTip && skipVideoTip->color.a > 0) {
        setAlpha(*skipVideoTip, skipVideoTip->color.a - e.time().deltaTime() * 2.5f);
        co_await engine::nextFrame();
    }
    // Cleared only after the fade-out, so a press during it still counts towards the skip and does
    // not start a second tip routine.
    showingSkipVideoTip = false;
}

engine::Routine VideoMananger::SkipVideo() {
    // Stops update() from starting another skip. PlayingVideo is not stopped and can still reach
    // the load by itself, which LoadNextLevel allows for.
    isSkipingVideo = true;
    co_await FadeOutToNextLevel();
}

engine::Routine VideoMananger::FadeOutToNextLevel() {
    // Without a fade object the next scene is loaded directly.
    if (engine::Handle<Fade> fade = Fade::instance()) {
        fade->FadeOut(0.25f);
        co_await Fade::physicsStepsWhileFading(fade);
    }
    LoadNextLevel();
}

void VideoMananger::LoadNextLevel() {
    // The end of the sequence and a skip can finish their fades in the same step: load only once.
    if (_levelRequested) return;
    _levelRequested = true;
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (!nextLevelName.empty()) {
        scenes.loadScene(nextLevelName);
    } else {
        engine::Scene* active = scenes.activeScene();
        // The next scene in build order: from index 4 to 5. With no active scene, -1 + 1 gives
        // scene 0.
        scenes.loadScene((active ? active->buildIndex() : -1) + 1);
    }
}

void VideoMananger::reflect(engine::TypeBuilder<VideoMananger>& t) {
    using T = VideoMananger;
    t.field("videoPlayers", &T::videoPlayers)
        .field("videos_Mobile", &T::videos_Mobile)
        .field("videos_Pc", &T::videos_Pc)
        .field("moveDia", &T::moveDia)
        .field("videoNames", &T::videoNames)
        .field("ani_TVTurnOff", &T::ani_TVTurnOff)
        .field("playOnStart", &T::playOnStart)
        .field("skipVideoTip", &T::skipVideoTip)
        .field("showingSkipVideoTip", &T::showingSkipVideoTip)
        .field("isSkipingVideo", &T::isSkipingVideo)
        .field("longPressCounter", &T::longPressCounter)
        .field("nextLevelName", &T::nextLevelName)
        .names(engine::NameKind::Scene);
    t.method("StartPlayingVideo", &T::StartPlayingVideo);
}
ENGINE_REGISTER_COMPONENT(VideoMananger)
