// The follow camera learns of a duel through its hook, which the battle area fills.
#include <gtest/gtest.h>

#include "game/battle/duel/battle_scene_manager.h"
#include "game/exploration/camera/camera_hooks.h"

TEST(CameraHook, TheFollowCameraHearsOfADuel) {
    BattleSceneManager::isBattling = true;
    EXPECT_TRUE(CameraHooks::battlingNow());
    BattleSceneManager::isBattling = false;
    EXPECT_FALSE(CameraHooks::battlingNow());
}
