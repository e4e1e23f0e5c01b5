// The developer menu: present only in developer mode, shown and hidden by N and four fingers, its jumps,
// health presets, journal unlock, battle cheat, resets and frame counter; and the back-story panel's
// developer shortcut.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/battle_cheat_hooks.h"
#include "game/frontend/developer_manual.h"
#include "game/frontend/developer_mode.h"
#include "game/frontend/story_select.h"

using engine::InputInjector;
using engine::KeyCode;

namespace {

// Loads a plain scene, adds the developer menu and keeps a pointer to its controller. The pointer
// is valid until the scene changes; the jump test looks it up again for each case.
struct DeveloperMenu : ::testing::Test {
    engine::test::Harness h;
    DeveloperManual* manual = nullptr;
    bool (*battleHook)() = BattleCheatHooks::godOfFight;  // the battle area's, given back afterwards

    explicit DeveloperMenu(bool developer = true) {
        // The mode is set before the menu is instantiated, since it decides whether the menu
        // survives at all. PlayersGame passes false here and finds none of its objects afterwards.
        DeveloperMode::set(developer);
        DataManager::ClearData_PlayData();
        EXPECT_TRUE(h.loadScene("Placeholder"));
        h.engine().instantiate("Developer Menu");
        manual = h.engine().findObjectOfType<DeveloperManual>();
    }
    // The developer mode, the hook, the injected input and the records are static, so they would
    // carry over into the next test. This body runs before the harness member is destroyed.
    ~DeveloperMenu() override {
        InputInjector::releaseAll();
        DeveloperMode::set(false);
        BattleCheatHooks::godOfFight = battleHook;
        DataManager::ClearData_PlayData();
        DataManager::ClearData_AchievementData();
    }
    // The own active flag of one button stands for the whole panel, so the menu must switch this
    // object itself and not just a parent.
    bool shown() { return h.findAny("SetHPtoMax")->activeSelf(); }
    // Runs an operation by its registered name, which also checks that the name is registered. A
    // failed ASSERT leaves this helper but not the calling test.
    void call(const char* operation) {
        ASSERT_TRUE(engine::Registry::instance().call(*manual, operation)) << operation;
    }
    // Battle health is a base of 2 plus three bonuses. The maximum preset adds 8 to reach 10, five
    // of them from NewSquareStudnet_AddHp; the minimum adds 1 to reach 3.
    int battleHealth() {
        const PlayData& p = DataManager::playData;
        return 2 + p.NewSquareStudnet_AddHp + p.Cupid_IncreasedHealth + p.TeachEnemyAI_TeachClear;
    }
};

struct PlayersGame : DeveloperMenu {
    PlayersGame() : DeveloperMenu(false) {}
};

// The hook is a plain function pointer, so the lambda assigned to it cannot capture a local
// variable. The flag therefore lives at file level.
bool godOfFightTaken = false;

}  // namespace

TEST_F(PlayersGame, HasNoDeveloperMenuAtAll) {
    h.frame();
    // The argument true includes inactive objects, so a menu that is merely hidden would fail
    // here.
    EXPECT_EQ(h.engine().findObjectOfType<DeveloperManual>(true), nullptr);
    EXPECT_EQ(h.findAny("FPS Counter"), nullptr);
    EXPECT_EQ(h.findAny("ResetPlayingData"), nullptr) << "no button is left for a stray key";
}

TEST_F(DeveloperMenu, NAndAFourthFingerShowAndHideThePanel) {
    h.frame();
    EXPECT_FALSE(shown());
    InputInjector::tapKey(KeyCode::N);
    h.frames(2);
    EXPECT_TRUE(shown());
    InputInjector::tapKey(KeyCode::N);
    h.frames(2);
    EXPECT_FALSE(shown());
    // Fingers 0 to 2 go down at x = 100, 150 and 200, one short of the gesture.
    for (int finger = 0; finger < 3; ++finger) InputInjector::touchDown(finger, {100.0f + finger * 50, 100});
    h.frame();
    EXPECT_FALSE(shown()) << "three fingers are not enough";
    InputInjector::touchDown(3, {300, 100});
    // The fourth finger stays down for three frames. If the menu switched on each frame with four
    // touches instead of on the new touch, the panel would flicker rather than stay open.
    h.frames(3);
    EXPECT_TRUE(shown()) << "the fourth finger's first frame, once";
    InputInjector::touchUp(3);
    h.frame();
    InputInjector::touchDown(3, {300, 100});
    h.frames(2);
    EXPECT_FALSE(shown()) << "a new fourth touch switches again";
}

TEST_F(DeveloperMenu, HealthPresetsGiveThreeAndTen) {
    call("SetHPtoMax");
    EXPECT_EQ(battleHealth(), 10);
    // The value is read back from the file as well, so a preset that changed only the record in
    // memory would fail.
    EXPECT_EQ(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->NewSquareStudnet_AddHp, 5);
    call("SetHPtoMin");
    EXPECT_EQ(battleHealth(), 3);
    EXPECT_EQ(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->Cupid_IncreasedHealth, 0);
}

TEST_F(DeveloperMenu, JumpsLoadTheirScenesAtOnce) {
    struct Case {
        const char* operation;
        const char* scene;
    };
    const Case cases[] = {
        {"Lv_1_1", "1-1(Tree)"},     {"Lv_1_5", "1-5(Spider)"},
        {"Lv_2_5", "2-5(Corridor)"}, {"Lv_3_4", "3-4(Tree)"},
        {"Lv_3_7", "3-7(Ending)"},   {"NextLvl", "1-Transition"}};  // from the one before: 1-2Real
    h.engine().scenes().loadScene("1-2Real");
    h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // NextLvl depends on the scene it is called from, and the jump before it ended in
        // 3-7(Ending). Loading 1-2Real again gives it the start it needs to reach 1-Transition.
        if (std::string(c.operation) == "NextLvl") {
            h.engine().scenes().loadScene("1-2Real");
            h.frame();
        }
        // The previous controller went away with its scene, so the pointer is renewed before each
        // call.
        manual = h.engine().findObjectOfType<DeveloperManual>();
        ASSERT_NE(manual, nullptr) << "the slots carry the developer menu";
        call(c.operation);
        h.frame();
        EXPECT_EQ(h.activeScene()->name(), c.scene);
    }
}

TEST_F(DeveloperMenu, UnlockingFillsTheJournalWhereThereIsOne) {
    call("UnlockAllNoteCollections");
    EXPECT_EQ(DataManager::playData.NoteItemList.Count(), 0) << "no journal in this scene: nothing";
    // The same call is repeated once a journal exists. The first call shows that without one the
    // list stays at zero entries.
    h.engine().instantiate("Journal");
    h.frame();
    call("UnlockAllNoteCollections");
    std::set<std::string> found;
    // The keys are collected from the saved file, and only from entries that are marked found and
    // have a name. The loop below then asks for each journal key, while extra entries are allowed.
    const auto saved = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
    ASSERT_TRUE(saved);
    for (const NoteItem& item : saved->NoteItemList)
        if (item.isFind && item.ItemName) found.insert(*item.ItemName);
    for (const std::string& key : DeveloperManual::JournalKeys()) EXPECT_TRUE(found.count(key)) << key;
}

TEST_F(DeveloperMenu, TheBattleCheatReachesOnlyAChapterThreeBattle) {
    call("GodOfFight");
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Warning, "God of Fight only can activate in CH3 Battle Scene"));
    // The assignment is also the return value, so the hook records the call and reports true,
    // which keeps the warning from being logged.
    BattleCheatHooks::godOfFight = [] { return godOfFightTaken = true; };
    // The harness log already holds the warning from the first call, so a separate capture is
    // needed to show that the second call adds none.
    engine::LogCapture quiet;
    call("GodOfFight");
    EXPECT_TRUE(godOfFightTaken);
    EXPECT_FALSE(quiet.contains("God of Fight"));
}

TEST_F(DeveloperMenu, ResetsClearTheRecordsAndKeepTheDesktopControls) {
    // One value in each record is moved away from its cleared state and saved, so that each reset
    // has something visible to undo both in memory and on file.
    DataManager::playData.HighestLevel = 30;
    DataManager::achievementData.monster_foundPlayerNum = 4;
    DataManager::settingData.language = 3;
    DataManager::SaveData();
    call("ResetPlayingData");
    EXPECT_EQ(DataManager::playData.HighestLevel, 0);
    EXPECT_TRUE(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->IsPc);
    call("ResetAllAchievements");
    EXPECT_EQ(
        DataManager::LoadData<AchievementData>(DataManager::AchievementDataFile)->monster_foundPlayerNum, 0);
    call("ResetSettingData");
    EXPECT_EQ(DataManager::settingData.language, -999);
    // The setting record is not among those the fixture's destructor clears, so it is cleared
    // here.
    DataManager::ClearData_SettingData();
}

TEST_F(DeveloperMenu, TheFrameCounterShowsTheFramesOfTheLastHalfSecond) {
    call("SwitchFPS");
    engine::GameObject* counter = h.findAny("FPS Counter");
    ASSERT_TRUE(counter->activeSelf());
    // At 60 frames a second, half a second holds 30 frames, which is shown as 60 FPS. The extra
    // 0.05 s makes sure that one full half second has passed.
    h.runFor(0.55, 1.0 / 60);
    EXPECT_EQ(counter->getComponent<engine::Text>()->text(), "60 FPS");
    call("SwitchFPS");
    EXPECT_FALSE(counter->activeSelf());
}

TEST(StoryShortcut, JumpsToTheChapterTwoClosingOnlyInDeveloperMode) {
    // The mode is off in the first round and on in the second, each with a new harness, so the
    // scene reached in one round cannot affect the other.
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        DeveloperMode::set(developer);
        engine::test::Harness h;
        ASSERT_TRUE(h.loadScene("Placeholder"));
        auto* panel = h.engine().createObject("Panel")->addComponent<StorySelect>();
        panel->Develop_ToLv3();
        h.frame();
        EXPECT_EQ(h.activeScene()->name(), developer ? "2-End" : "Placeholder");
    }
    // This test has no fixture to restore the static mode, so it is switched off by hand.
    DeveloperMode::set(false);
}
