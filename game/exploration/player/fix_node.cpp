// Taps along the strip.
#include "game/exploration/player/fix_node.h"

#include "engine/input/input.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/save/data_manager.h"

// Reads a press once per frame and turns it into a target on the strip, unless the player is
// locked, dialogue runs, the keyboard scheme is on or the pointer is over the journal. A moving
// player is given the new target for its present walk; a still one starts a new walk routine.
void FixNode::update() {
    if (!player || player->AnimPlaying || walking::dialogueRuns() || DataManager::playData.IsPc) return;
    if (!engine::Input::getMouseButtonDown(0) || walking::pointerOverJournal()) return;
    const std::optional<engine::Vec3> pointer = walking::pointerWorldPoint();
    if (!pointer) return;
    // With Min -3 and Max 5, a press at x 7.2 gives x 5; the height of the press is ignored.
    const engine::Vec3 target{engine::clamp(pointer->x, Min, Max), player->transform().localPosition().y, 0};
    if (player->Moving) {
        player->ChangeTargerPosition(target);
        if (player->ClickTip) {
            player->ClickTip->transform().setPosition(target);
            player->ClickTip->setTrigger("Trigger");
        }
        // Leaving here keeps a second walk routine from starting beside the running one.
        return;
    }
    // The walk runs on the player, so that it ends with the player and never outlives it.
    player->startRoutine(player->Move(Player_Second::Correction(target), 0));
}

void FixNode::reflect(engine::TypeBuilder<FixNode>& t) {
    t.field("player", &FixNode::player).field("Min", &FixNode::Min).field("Max", &FixNode::Max);
}

ENGINE_REGISTER_COMPONENT(FixNode)
