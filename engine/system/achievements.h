// The achievement service: reports kept locally in a small JSON file in the persistent data folder, listed
// and shown on request. Reports may repeat; an achievement keeps the highest progress reported for it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AchievementRecord {
    std::string id;
    double progress = 0;  // 0..100
    bool operator==(const AchievementRecord&) const = default;
};

class AchievementService {
  public:
    // Records progress (clamped to 0..100) on one achievement; a lower report than before changes nothing.
    static void report(std::string_view id, double progress);
    // Every achievement reported, by identifier.
    static std::vector<AchievementRecord> list();
    // Writes the list to the log: the local stand-in for a platform's achievement view.
    static void show();
    // Forgets every report. The game's own save files are not touched.
    static void resetAll();
    // The file the reports are kept in.
    static std::filesystem::path file();
};

}  // namespace engine
