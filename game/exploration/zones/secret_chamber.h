// SecretChamberAchievementTriggerArea: the entrance of one of the game's two secret chambers. The player
// stepping in marks the chamber found in the achievement record and saves it at once; the area that finds
// both marked reports the achievement. The completion mark belongs to the area, so each visit of the scene
// may report it again once both are found.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/physics/physics.h"

class SecretChamberAchievementTriggerArea : public engine::Component {
  public:
    int chamberIndex = 0;  // the chamber's slot in the record: 0 or 1
    bool achievementCompleted = false;

    // The live flags of the achievement record, one per chamber.
    static std::vector<bool>& SecretChamberFoundsData();

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<SecretChamberAchievementTriggerArea>& t);
};
