// The teachers' office's opening on its own scene: with no checkpoint the opening line, the teacher's sight
// off until her entrance is over, the entrance itself (the player up the aisle and into the rabbit's pile,
// the teacher at her post, the catch count cleared and saved, the player free again); with a checkpoint
// none of it: the teacher at her post facing down and looking, the zone shut, the player on the checkpoint.
#include <gtest/gtest.h>

#include "game/chapter1/office/first_speak.h"
#include "game/chapter1/story_room.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/stealth/enemy_ai.h"

using engine::Vec3;

namespace {

struct Office : ::testing::Test, story_room::Room {
    enemyAI* teacher = nullptr;
    FirstSpeak* entrance = nullptr;

    void load(int savePoint, int caught) {
        DataManager::settingData.language = 2;
        DataManager::playData.SavePoint = savePoint;
        DataManager::achievementData.teacher_foundPlayerNum = caught;
        DataManager::SaveData();  // the scene's fade overlay reloads the files
        ASSERT_TRUE(h.loadScene("1-4(Teacher)"));
        h.frame();
        hub = GameMain::instance();
        hub->SayDialogObj->getComponent<engine::Writer>()->writingSpeed = 0;
        player = h.findAny("Player")->getComponent<Player_n>();
        teacher = h.findAny("Teacher")->getComponent<enemyAI>();
        entrance = h.findAny("Entrance")->getComponent<FirstSpeak>();
    }
    bool looking() const { return teacher->seeArea->activeSelf(); }
};

}  // namespace

TEST_F(Office, ACheckpointSkipsTheEntranceAndPutsTheTeacherAtHerPostLooking) {
    load(1, 2);
    h.runFor(2.5);
    EXPECT_EQ(teacher->transform().position(), FirstSpeak::kPost);
    EXPECT_EQ(teacher->anim->getInt("Direction"), 0) << "facing down the office";
    EXPECT_TRUE(looking());
    EXPECT_TRUE(NodeManager::instance()->GetNode(FirstSpeak::kPost)->isEnemy);
    EXPECT_FALSE(entrance->getComponent<engine::BoxCollider2D>()->enabled())
        << "the entrance can never start";
    EXPECT_EQ(at(), (Vec3{1.5f, 13.5f, 0})) << "on the aisle's checkpoint";
    EXPECT_FALSE(player->AnimPlaying);
    EXPECT_TRUE(said.keys.empty()) << "no opening line";
    EXPECT_EQ(DataManager::achievementData.teacher_foundPlayerNum, 2) << "the count is kept";
}

TEST_F(Office, WithoutOneTheOpeningLineAndTheEntranceRunAndClearTheCatchCount) {
    load(0, 3);
    EXPECT_FALSE(looking()) << "her sight is off until she has come in";
    EXPECT_TRUE(player->AnimPlaying);
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(0.5));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"導師辦公室_Start"}));

    entrance->onTriggerEnter2D(*player->getComponent<engine::BoxCollider2D>());
    EXPECT_TRUE(player->AnimPlaying);
    // Each dialogue of the entrance clicked through as it comes; her sight stays off through all of them.
    for (int dialogues = 0; dialogues < 6 && player->AnimPlaying; ++dialogues) {
        ASSERT_TRUE(advance(20)) << "dialogue " << dialogues;
        if (said.keys.back() != "導師辦公室_First5") {
            EXPECT_FALSE(looking()) << said.keys.back();
        }
    }
    ASSERT_TRUE(released(0.5));
    EXPECT_EQ(said.keys,
              (std::vector<std::string>{"導師辦公室_Start", "導師辦公室_First0", "導師辦公室_First1",
                                        "導師辦公室_First2", "導師辦公室_First3", "導師辦公室_First4",
                                        "導師辦公室_First5"}));
    EXPECT_TRUE(looking());
    EXPECT_EQ(teacher->transform().position(), FirstSpeak::kPost);
    EXPECT_EQ(teacher->anim->getInt("Direction"), 0);
    EXPECT_EQ(DataManager::achievementData.teacher_foundPlayerNum, 0);
    EXPECT_EQ(
        DataManager::LoadData<AchievementData>(DataManager::AchievementDataFile)->teacher_foundPlayerNum, 0);
    h.runFor(1);
    EXPECT_EQ(at(), (Vec3{1.5f, 16.5f, 0})) << "back out of the pile, beside the aisle";
    EXPECT_EQ(DataManager::playData.SavePoint, 1) << "the aisle's checkpoint was touched on the way";

    // A second entry starts nothing.
    entrance->onTriggerEnter2D(*player->getComponent<engine::BoxCollider2D>());
    h.runFor(1);
    EXPECT_FALSE(player->AnimPlaying);
}
