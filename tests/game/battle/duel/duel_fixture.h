// The duel tests' scenes: the duel demo or the debate demo loaded headless from a prepared progress record,
// with their battle parts at hand, and a reader that goes through whatever dialogue is showing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/dialogue/say_dialog.h"
#include "engine/testing/harness.h"
#include "game/battle/duel/battle_scene_manager.h"
#include "game/battle/duel/boss_battle_fighters.h"
#include "game/battle/duel/boss_battle_manager.h"
#include "game/battle/duel/monster_battle.h"
#include "game/battle/duel/player_battle.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/stealth/enemy_ai_monster.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

struct DuelScene {
    FreshRecords records;
    engine::test::Harness h;
    BattleSceneManager* hub = nullptr;
    MonsterBattle* monster = nullptr;
    PlayerBattle* fighter = nullptr;
    enemyAI_Monster* crow = nullptr;
    Player_Second* player = nullptr;
    BossBattleManager* debate = nullptr;
    BossBattle_Player* debater = nullptr;
    BossBattle_Enemy* rival = nullptr;

    // Loads the scene after `prepare` has set the progress record (saved first, since the scene's fade
    // reloads the saves when it wakes) and lets it run its first frame.
    bool load(const std::string& scene, const std::function<void(PlayData&)>& prepare = {}) {
        if (prepare) prepare(DataManager::playData);
        DataManager::SaveData();
        if (!h.loadScene(scene)) return false;
        h.frame();
        auto& e = h.engine();
        hub = e.findObjectOfType<BattleSceneManager>();
        monster = e.findObjectOfType<MonsterBattle>();
        fighter = e.findObjectOfType<PlayerBattle>();
        crow = e.findObjectOfType<enemyAI_Monster>();
        player = e.findObjectOfType<Player_Second>();
        debate = e.findObjectOfType<BossBattleManager>();
        debater = e.findObjectOfType<BossBattle_Player>();
        rival = e.findObjectOfType<BossBattle_Enemy>();
        return hub != nullptr;
    }

    // Reads on through the dialogue showing now, if any, until it has ended (within a few seconds).
    void readDialogue() {
        GameMain* main = GameMain::instance();
        for (int i = 0; main && main->charting && i < 200; ++i) {
            if (auto* writer = main->SayDialogObj->getComponent<engine::Writer>()) writer->finish();
            main->SayDialogObj->getComponent<engine::DialogInput>()->nextLine();
            h.frames(3);
        }
    }

    // Runs until `condition` holds, reading through every dialogue on the way.
    bool runReading(const std::function<bool()>& condition, double seconds) {
        for (double t = 0; t < seconds; t += engine::Time::kPhysicsStep) {
            if (condition()) return true;
            readDialogue();
            h.frame();
        }
        return condition();
    }

    // A duel of a kind started as the monster's catch (or the lead-in) starts it, run until both icon
    // rows have come in.
    bool startDuel(MonsterRaceType kind) {
        if (kind == MonsterRaceType::Lion)
            hub->IntoBattle(kind);
        else
            hub->IntoBattle(kind, crow);
        return runReading(
            [&] { return monster->initialized && !monster->UIStuffing && !fighter->UIStuffing; }, 6);
    }
};
