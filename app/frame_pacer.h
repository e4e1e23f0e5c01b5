// FramePacer: holds the window's loop near one frame per period by measuring, not by trusting a vsync flag
// (a software renderer, or a machine without a display, can claim vsync and not wait at all). Frames are
// due on a fixed grid of the period; a frame done before its time sleeps the rest, so the loop neither
// spins on every core nor drifts. A frame that ran late (or a vsync that really waits) needs no sleep, and
// the grid starts again from it rather than hurrying to catch up.
#pragma once

#include <SDL.h>

class FramePacer {
  public:
    explicit FramePacer(double period)
        : ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())),
          period_(static_cast<Uint64>(period * ticksPerSecond_)),
          due_(SDL_GetPerformanceCounter() + period_) {}

    // At the end of each frame: waits until the next frame is due.
    void wait() {
        Uint64 now = SDL_GetPerformanceCounter();
        if (now >= due_) {
            due_ = now + period_;
            return;
        }
        SDL_Delay(static_cast<Uint32>(static_cast<double>(due_ - now) * 1000 / ticksPerSecond_));
        due_ += period_;
    }

  private:
    double ticksPerSecond_;
    Uint64 period_;
    Uint64 due_;
};
