// AchievementController: every achievement report of the game goes through here to the platform's service
// (on the desktop, a record in the persistent data folder). Calls return at once; repeats are harmless.
#pragma once

#include <array>
#include <string>

#include "engine/core/registry.h"

class AchievementController {
  public:
    static void ReportAchievement(const std::string& achievementID, double progress);
    static void ShowAchievements();
    // Resets the service's achievements only; the save file's counters are cleared separately.
    static void ResetAllAchievements();

    // The game's achievements.
    static const std::array<const char*, 20> kAchievements;
};

// The place for the platform services' set-up in a scene; the desktop service needs none.
class SteamManager : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<SteamManager>&) {}
};
class IOS_GameCenter : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<IOS_GameCenter>&) {}
};
