// Sound components: AudioSource plays a clip (and one-shots beside it) from its object; AudioListener is the
// ear the mix is heard from, and holds the master volume.
//
// Whether a source is playing, and how far into its clip it is, follows the engine's clock with the pitch as
// the rate: a 2 s clip at pitch 2 stops playing after 1 s of game time. The sound output follows this model,
// never the other way round, so tests are exact and need no sound device.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

struct AudioVoice;

// The clock a source's playing follows: scaled game time, or real time (for sound that must go on while the
// game is paused, such as a video's).
enum class AudioClock { Game, Real };

class AudioSource : public Component {
  public:
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    // 0: heard the same wherever the source and the listener are; 1: placed at the object and heard from the
    // listener's position; in between, the offset from the listener is scaled down.
    float spatialBlend = 0;
    bool playOnAwake = true;

    // The pitch is also the playing rate, so it is set through a call that keeps the clip position
    // continuous.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // below 0 counts as 0

    // Starts the clip from its beginning, also when it is already playing. A disabled source does not play.
    void play();
    // Ends the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // Plays a clip once beside the source's own clip, at the source's volume times volumeScale.
    void playOneShot(AudioClipRef oneShot, float volumeScale = 1);

    // True while the clip or a one-shot plays (not while paused).
    bool isPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float time() const;
    void setTime(float seconds);

    AudioClock clock() const { return clock_; }
    void setClock(AudioClock clock);

    // What the source sends to the output now; listenerPosition is where the mix is heard from.
    void collectVoices(Vec3 listenerPosition, std::vector<AudioVoice>& out) const;
    // Once a frame: folds elapsed time into the clip positions, ends finished clips and one-shots.
    void settle();

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<AudioSource>& t);

  private:
    struct OneShot {
        AudioClipRef clip;
        float volumeScale;
        double position;  // seconds into the clip at anchorTime_
        uint64_t voice;
    };

    double now() const;
    double elapsed(double at) const;  // clip seconds passed since anchorTime_
    bool mainRunning(double at) const;
    double mainPosition(double at) const;  // wrapped for a looping clip
    void reanchor(double at);

    float pitch_ = 1;
    AudioClock clock_ = AudioClock::Game;
    bool playing_ = false;  // the clip was started and has not been stopped or found finished
    bool paused_ = false;
    double position_ = 0;    // seconds into the clip at anchorTime_
    double anchorTime_ = 0;  // clock time of the last re-anchoring
    uint64_t voice_ = 0;     // renewed on every start, so the output restarts rather than continues
    std::vector<OneShot> oneShots_;
};

class AudioListener : public Component {
  public:
    // The master volume, 0..1, applied to everything heard.
    static float volume();
    static void setVolume(float volume);

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<AudioListener>& t);
};

}  // namespace engine
