// VolBar: the master-volume bar of seven segments with a mute toggle. It sets the master volume in sevenths,
// keeps the choice in the settings record and saves it; the segments light up green while the volume changes
// and fade away four seconds after the last change. Its buttons (mute, louder, softer) are bound in the
// scene; a press during an animation is ignored.
#pragma once

#include <vector>

#include "engine/core/registry.h"

namespace engine {
class Image;
}

class VolBar : public engine::Component {
  public:
    static constexpr int kSegments = 7;
    static constexpr float kFillStep = 0.15f;  // per physics step
    static constexpr float kEmpty = 0.15f;     // a segment at or below this fill is empty
    static constexpr float kHideAfter = 4;     // seconds after the last change
    static constexpr float kHideStep = 0.05f;  // alpha per physics step
    static constexpr float kMutedTurn = -90;

    bool isMute = false;
    std::vector<engine::Handle<engine::Image>> volumeImages;  // lowest first
    int volumeImageCount = 4;                                 // the highest full segment; -1 for silence
    float timeCache = 0;
    bool isAppear = false;
    bool turning = false;

    // The highest full segment for a stored volume: the nearest seventh, less one.
    static int SegmentFor(float volume);

    void ClickDown();
    void IncreaseVolume();
    void ReduceVolume();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<VolBar>& t);

  private:
    engine::Routine AudioVolumeSet(bool toMax);
    engine::Routine Louder();
    engine::Routine Softer();
    engine::Routine Disappear();
    void colourGreen();
    void setMute(bool mute);
    // Fills the muted bar back up to its remembered level at once and unmutes.
    void unmuteAtOnce();
    void setVolume(int fullSegments, bool store);
    float fill(int segment) const;
    void setFill(int segment, float value);
    engine::Image* segment(int i) const;
    float now() const;
};
