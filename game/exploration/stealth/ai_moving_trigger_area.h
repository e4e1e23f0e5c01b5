// AIMovingTriggerArea: an invisible zone (a trigger, with a kinematic body so that it meets the player's
// collider). Each time a collider tagged "Player" or "YuMing" enters it, the listed teachers and monsters
// are set patrolling and the others stopped.
#pragma once

#include <vector>

#include "engine/core/registry.h"

class enemyAI;
class enemyAI_Monster;
using TeacherList = std::vector<engine::Handle<enemyAI>>;
using MonsterList = std::vector<engine::Handle<enemyAI_Monster>>;

class AIMovingTriggerArea : public engine::Component {
  public:
    struct AIList {
        TeacherList enemyAI;
        MonsterList enemyAI_Monster;
        template <class V>
        static void describe(V& v) {
            v("enemyAI", &AIList::enemyAI);
            v("enemyAI_Monster", &AIList::enemyAI_Monster);
        }
    };

    AIList startMoving;
    AIList stopMoving;

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<AIMovingTriggerArea>& t);
};
