// The master-volume bar.
#include "game/frontend/vol_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/ui/graphic.h"
#include "game/foundation/save/data_manager.h"

namespace {
// Animates the bar in routines that advance once per physics step, and brings the listener volume,
// the settings record and the segment fills into line. A press starts a routine only while turning
// is false, and the routine holds turning while it runs, which keeps further presses and the fade
// out. One that runs to its end saves the settings, restarts timeCache and sets isAppear, from
// which update() later starts the fade. volumeImageCount survives muting, so the bar can return to
// the same level.
constexpr engine::Color kActive{0, 1, 0, 1};
}

// Rounds to the nearest seventh and clamps, so the result lies between -1 and 6: 0.5 gives 3.5,
// rounds to 4 and returns 3, while 0.05 rounds to 0 and returns -1.
int VolBar::SegmentFor(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * kSegments)), 0, kSegments) - 1;
}

engine::Image* VolBar::segment(int i) const {
    return i >= 0 && i < static_cast<int>(volumeImages.size()) ? volumeImages[i].get() : nullptr;
}

// An index outside the list or a missing image reads as 0, which counts as empty; Softer() relies
// on this when volumeImageCount is -1.
float VolBar::fill(int i) const {
    engine::Image* image = segment(i);
    return image ? image->fillAmount : 0;
}

void VolBar::setFill(int i, float value) {
    if (engine::Image* image = segment(i)) image->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

float VolBar::now() const {
    return static_cast<float>(engine::Engine::current().time().time);
}

void VolBar::start() {
    const SettingData& settings = DataManager::settingData;
    volumeImageCount = SegmentFor(settings.AudioListener_volume);
    isMute = settings.Mute;
    if (isMute) {
        engine::AudioListener::setVolume(0);
        transform().setLocalRotation(kMutedTurn);
    }
    // A muted bar starts with all segments empty but keeps volumeImageCount, the level to go back
    // to.
    for (int i = 0; i < kSegments; ++i) setFill(i, !isMute && i <= volumeImageCount ? 1.0f : kEmpty);
}

void VolBar::update() {
    if (isAppear && !turning && now() - timeCache >= kHideAfter) {
        // Cleared before the routine starts, so that one showing leads to one fade.
        isAppear = false;
        startRoutine(Disappear());
    }
}

engine::Routine VolBar::Disappear() {
    turning = true;
    // Segment 0 stands for all of them: colourGreen() gives every segment the same alpha, so they
    // fade together, in about 20 steps from 1.
    while (segment(0) && segment(0)->color.a > 0) {
        for (int i = 0; i < kSegments; ++i)
            if (engine::Image* image = segment(i))
                image->color.a = std::max(0.0f, image->color.a - kHideStep);
        co_await engine::nextPhysicsStep();
    }
    turning = false;
}

void VolBar::colourGreen() {
    for (int i = 0; i < kSegments; ++i)
        if (engine::Image* image = segment(i)) image->color = kActive;
}

void VolBar::setMute(bool mute) {
    isMute = mute;
    DataManager::settingData.Mute = mute;
    transform().setLocalRotation(mute ? kMutedTurn : 0);
}

// Mute animations pass store = false, so the settings keep the level from before the mute. Five
// full segments store 5/7, which SegmentFor() turns back into index 4.
void VolBar::setVolume(int fullSegments, bool store) {
    const float volume = static_cast<float>(fullSegments) / kSegments;
    engine::AudioListener::setVolume(volume);
    if (store) DataManager::settingData.AudioListener_volume = volume;
}

// Restores only the fills and the flag; the listener stays silent until the calling routine
// reaches setVolume().
void VolBar::unmuteAtOnce() {
    for (int i = 0; i <= volumeImageCount; ++i) setFill(i, 1);
    setMute(false);
}

// ---- Mute
// ---------------------------------------------------------------------------------------------------

void VolBar::ClickDown() {
    if (turning) return;
    setMute(!isMute);
    // isMute has just been flipped, so a press that unmutes fills the bar and one that mutes
    // drains it.
    startRoutine(AudioVolumeSet(!isMute));
}

engine::Routine VolBar::AudioVolumeSet(bool toMax) {
    timeCache = now();
    turning = true;
    colourGreen();
    if (toMax) {
        for (int i = 0; i <= volumeImageCount; ++i) {
            while (fill(i) < 1) {
                setFill(i, fill(i) + kFillStep);
                co_await engine::nextPhysicsStep();
            }
            setVolume(i + 1, false);
        }
    } else {
        // Drains from the top, and the volume drops by a seventh as each segment empties: from
        // index 4 it goes 4/7, 3/7 and so on to 0. volumeImageCount itself is left alone.
        for (int i = volumeImageCount; i >= 0; --i) {
            while (fill(i) > kEmpty) {
                setFill(i, std::max(0.0f, fill(i) - kFillStep));
                co_await engine::nextPhysicsStep();
            }
            setVolume(i, false);
        }
    }
    timeCache = now();
    isAppear = true;
    turning = false;
    DataManager::SaveData();
}

// ---- Louder and softer
// --------------------------------------------------------------------------------------

void VolBar::IncreaseVolume() {
    if (!turning) startRoutine(Louder());
}

engine::Routine VolBar::Louder() {
    // Set before the early return too, so a press at the top gives a bar still on show another
    // four seconds.
    timeCache = now();
    turning = true;
    if (volumeImageCount < 0) volumeImageCount = 0;
    colourGreen();
    if (volumeImageCount == kSegments - 1 && fill(volumeImageCount) >= 1) {
        turning = false;  // already at the top
        co_return;
    }
    // Must come before unmuteAtOnce(). A muted bar's segment is still empty here, so the index
    // stays and the press only brings back the remembered level; after unmuting it would look full
    // and the press would also add a step.
    if (volumeImageCount <= kSegments - 2 && fill(volumeImageCount) >= 1) ++volumeImageCount;
    if (isMute) unmuteAtOnce();
    while (fill(volumeImageCount) < 1) {
        setFill(volumeImageCount, fill(volumeImageCount) + kFillStep);
        co_await engine::nextPhysicsStep();
    }
    setVolume(volumeImageCount + 1, true);
    DataManager::SaveData();
    timeCache = now();
    isAppear = true;
    turning = false;
}

void VolBar::ReduceVolume() {
    if (!turning) startRoutine(Softer());
}

engine::Routine VolBar::Softer() {
    timeCache = now();
    turning = true;
    colourGreen();
    // Silent already; a muted bar unmutes first like every other press.
    if (!isMute && volumeImageCount <= 0 && fill(0) <= kEmpty) {
        turning = false;
        co_return;
    }
    if (!isMute && fill(volumeImageCount) <= kEmpty) --volumeImageCount;
    // Unlike Louder(), this press also takes a step: muted at index 4, the bar refills to 4, then
    // drains that segment and ends at 4/7.
    if (isMute) unmuteAtOnce();
    // The index is still -1 when a bar already at silence was muted; then there is nothing to
    // drain and volume 0 is stored.
    if (volumeImageCount >= 0) {
        while (fill(volumeImageCount) > kEmpty) {
            setFill(volumeImageCount, std::max(0.0f, fill(volumeImageCount) - kFillStep));
            co_await engine::nextPhysicsStep();
        }
        --volumeImageCount;
    }
    setVolume(volumeImageCount + 1, true);
    DataManager::SaveData();
    timeCache = now();
    isAppear = true;
    turning = false;
}

void VolBar::reflect(engine::TypeBuilder<VolBar>& t) {
    // start() overwrites volumeImageCount from the settings, so a value set through this field
    // does not last beyond it.
    t.field("volumeImages", &VolBar::volumeImages).field("volumeImageCount", &VolBar::volumeImageCount);
    t.method("ClickDown", &VolBar::ClickDown)
        .method("IncreaseVolume", &VolBar::IncreaseVolume)
        .method("ReduceVolume", &VolBar::ReduceVolume);
}

ENGINE_REGISTER_COMPONENT(VolBar)
