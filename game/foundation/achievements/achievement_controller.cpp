// The achievement facade over the engine's achievement service.
#include "game/foundation/achievements/achievement_controller.h"

#include "engine/core/trace.h"
#include "engine/system/achievements.h"

namespace {
// Passes achievement reports, the request to show them and the reset on to the engine's service. A
// report reaches the service first and is then emitted as a trace event, whose values must keep
// the order id, progress given here.
const engine::TraceEvent kAchievementReported{"achievement", {"id", "progress"}};
}

// The size 20 is fixed in the type, here and in the header, so it has to change with the list: an
// extra name does not compile, and a missing one leaves a null pointer at the end.
const std::array<const char*, 20> AchievementController::kAchievements = {
    "Tessaloom.Chapter_1_Finished",
    "Tessaloom.Chapter_2_Finished",
    "Tessaloom.Chapter_3_Finished",
    "Tessaloom.CollectAll_NoteObjects",
    "Tessaloom.Found_TwoSecretChambers",
    "Tessaloom.NotBeCaughtBy_Teacher",
    "Tessaloom.NotHitObstacleIn_SpiderChasing",
    "Tessaloom.TalkToTeacher_AfterTutorial",
    "Tessaloom.Hide_From_All_Rogues",
    "Tessaloom.Beat_All_Rogues",
    "Tessaloom.Cupid_BirdsLove",
    "Tessaloom.Cupid_BirdLoveYou",
    "Tessaloom.BeatSchoolBoss_InLowestSupport",
    "Tessaloom.BeatSchoolBoss_InHighestSupport",
    "Tessaloom.BeatSchoolBoss_WithoutDamage",
    "Tessaloom.BeatCH2Gao_WithoutDamage",
    "Tessaloom.BeatThroughCH2_WithoutDamage",
    "Tessaloom.BeatCH3Gao_WithoutDamage",
    "Tessaloom.BeatFather_WithoutDamage",
    "Tessaloom.BeatSecretRabbit",
};

void AchievementController::ReportAchievement(const std::string& achievementID, double progress) {
    // The id goes through as given and is not looked up in kAchievements, so callers must spell it
    // exactly as listed there.
    engine::AchievementService::report(achievementID, progress);
    kAchievementReported.emit(achievementID, progress);
}

void AchievementController::ShowAchievements() {
    engine::AchievementService::show();
}

void AchievementController::ResetAllAchievements() {
    engine::AchievementService::resetAll();
}

ENGINE_REGISTER_COMPONENT(SteamManager)
ENGINE_REGISTER_COMPONENT(IOS_GameCenter)
