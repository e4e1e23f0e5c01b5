// The AI zone: who starts and who stops when the player walks in.
#include "game/exploration/stealth/ai_moving_trigger_area.h"

#include "engine/physics/physics.h"
#include "game/exploration/stealth/enemy_ai.h"
#include "game/exploration/stealth/enemy_ai_monster.h"

// Reacts to an entry in two passes, teachers and then monsters, each starting one list before
// stopping the other; unset handles are skipped.
void AIMovingTriggerArea::onTriggerEnter2D(engine::Collider2D& other) {
    const engine::GameObject& o = other.gameObject();
    if (!o.compareTag("Player") && !o.compareTag("YuMing")) return;
    for (enemyAI* teacher : startMoving.enemyAI) {
        // A teacher already movable is skipped, so entering again doesn't start a second walk
        // beside the first.
        if (!teacher || teacher->movable) continue;
        teacher->movable = true;
        teacher->StartMoving();
    }
    // Takes effect when Move next tests movable: a walk under way finishes its leg first.
    for (enemyAI* teacher : stopMoving.enemyAI)
        if (teacher) teacher->movable = false;
    for (enemyAI_Monster* monster : startMoving.enemyAI_Monster)
        if (monster) monster->StartMoving();
    for (enemyAI_Monster* monster : stopMoving.enemyAI_Monster)
        if (monster) monster->StopMoving(false);
}

void AIMovingTriggerArea::reflect(engine::TypeBuilder<AIMovingTriggerArea>& t) {
    t.field("startMoving", &AIMovingTriggerArea::startMoving)
        .field("stopMoving", &AIMovingTriggerArea::stopMoving);
}

ENGINE_REGISTER_COMPONENT(AIMovingTriggerArea)
