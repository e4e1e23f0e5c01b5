// The secret chambers' entrances.
#include "game/exploration/zones/secret_chamber.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/where.h"

// Marks one chamber as found in the shared achievement record and reports the achievement when no
// slot is left unset. The areas work on the same flags, so whichever one completes the set makes
// the report.
std::vector<bool>& SecretChamberAchievementTriggerArea::SecretChamberFoundsData() {
    return DataManager::achievementData.secretChamberFounds;
}

void SecretChamberAchievementTriggerArea::onTriggerEnter2D(engine::Collider2D& other) {
    // Once this area has reported, further entries neither save nor report.
    if (achievementCompleted || !other.gameObject().compareTag("Player")) return;
    std::vector<bool>& found = SecretChamberFoundsData();
    // The size is cast to int so that a negative index is compared as negative; operator[] does no
    // range check of its own.
    if (chamberIndex < 0 || chamberIndex >= static_cast<int>(found.size())) {
        engine::log::error("{0}: chamber {1} is none of the record's {2} chambers", where(*this),
                           chamberIndex, found.size());
        return;
    }
    found[chamberIndex] = true;
    // Saved at once: a chamber found is remembered even when the scene is left before any other save.
    DataManager::SaveData();
    // With flags {true, false} the method ends here; with {true, true} it goes on to report. An
    // empty record, for which all_of would be true, was already turned away by the range check.
    if (!std::all_of(found.begin(), found.end(), [](bool f) { return f; })) return;
    achievementCompleted = true;
    AchievementController::ReportAchievement("Tessaloom.Found_TwoSecretChambers", 100);
}

void SecretChamberAchievementTriggerArea::reflect(
    engine::TypeBuilder<SecretChamberAchievementTriggerArea>& t) {
    t.field("chamberIndex", &SecretChamberAchievementTriggerArea::chamberIndex)
        .field("achievementCompleted", &SecretChamberAchievementTriggerArea::achievementCompleted);
}

ENGINE_REGISTER_COMPONENT(SecretChamberAchievementTriggerArea)
