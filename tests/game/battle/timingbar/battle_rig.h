// A chapter-3 battle set up headless for the tests: the "CH3 Battle" template (manager, intro and rig) in a
// small scene, with its parts at hand, the rig shown as the intro's event shows it, and helpers that script
// the bar's layout and the hand's place.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "game/battle/timingbar/bar_variants.h"
#include "game/battle/timingbar/ch3_battle_manager.h"
#include "game/battle/timingbar/father_battle.h"
#include "game/battle/timingbar/fighter_anim_events.h"
#include "game/battle/timingbar/new_movebar.h"
#include "game/foundation/util/random.h"

struct BattleRig {
    engine::test::Harness h;
    engine::Handle<CH3_BattleManager> manager;
    NewMovebar* bar = nullptr;
    engine::Animator* barAnim = nullptr;
    engine::Animator* player = nullptr;
    engine::Animator* enemy = nullptr;
    PlayerAnimEvent_C3* playerEvents = nullptr;

    // The scene "Placeholder" with the battle (and, when asked, the fade overlay, which fades in over 2 s).
    explicit BattleRig(bool withFade = false, unsigned seed = 1) {
        Random::generator().seed(seed);
        EXPECT_TRUE(h.loadScene("Placeholder"));
        if (withFade) h.engine().instantiate("Fade Overlay");
        EXPECT_TRUE(h.engine().instantiate("CH3 Battle"));
        h.frame();  // the manager starts and gives the fighters their controllers
        manager = CH3_BattleManager::instance();
        EXPECT_TRUE(manager);
        bar = manager->newMovebar.get();
        player = bar->player_Animator.get();
        enemy = bar->enemy_Animator.get();
        playerEvents = player->getComponent<PlayerAnimEvent_C3>();
    }

    // Shows the rig against an opponent as the intro's "Change" does, with the bar animator held still, and
    // runs one frame so that its parts have started.
    void show(CH3_EmenyType opponent) {
        bar->enemyType = opponent;
        manager->battleGameobject->setActive(true);
        barAnim = bar->barAnim();
        barAnim->speed = 0;
        h.frame();
    }

    // Makes exactly these blocks player blocks.
    void layout(const std::vector<int>& playerBlocks) {
        for (int i = 0; i < kBarBlocks; ++i) bar->SetBlock(i, "Enemy");
        for (int i : playerBlocks) bar->SetBlock(i, "Player");
    }

    // The hand's local x over the middle of block i.
    static float middleOf(int block) { return -19.f + 2.f * block; }

    // True while the trigger is set (not yet taken by a transition).
    static bool triggered(engine::Animator* a, const char* trigger) { return a && a->getBool(trigger); }
};
