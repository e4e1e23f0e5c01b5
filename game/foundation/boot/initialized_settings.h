// InitializedSettings: the boot component. Keeps the device awake, loads the save files, brings the settings
// record up to the current format, applies the master volume and marks the way into the menu.
#pragma once

#include "engine/core/registry.h"

struct SettingData;

class InitializedSettings : public engine::Component {
  public:
    void awake() override;
    void start() override;

    // Settings from an older format: a volume of 0 becomes 5/7 (older builds stored 0 for "unset"); the
    // version becomes 1.04 whatever it was.
    static void UpgradeSettings(SettingData& settings);
    static void reflect(engine::TypeBuilder<InitializedSettings>&) {}
};
