// Developer mode: the program's `--developer` option. Only then do the developer menu and the back-story
// panel's shortcut exist, so that a player's game can never jump scenes or clear its saves by a stray key.
#pragma once

class DeveloperMode {
  public:
    static bool enabled() { return enabled_; }
    static void set(bool on) { enabled_ = on; }

  private:
    static inline bool enabled_ = false;
};
