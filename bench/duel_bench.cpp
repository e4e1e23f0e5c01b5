// Duel benchmarks on the demo scenes: one frame step of the lion's duel (both fighters animating, ten health
// icons a side, the lion's blows coming) and one of the debate with a full volley of twelve light balls
// forming, trembling and flying. A frame step is everything but the drawing, which the render benchmarks
// time; the saves go to a folder of their own in the temporary directory.
#include <benchmark/benchmark.h>

#include "bench/scene_bench.h"
#include "engine/dialogue/say_dialog.h"
#include "game/battle/duel/battle_scene_manager.h"
#include "game/battle/duel/boss_battle_fighters.h"
#include "game/battle/duel/boss_battle_manager.h"
#include "game/battle/duel/monster_battle.h"
#include "game/battle/duel/player_battle.h"
#include "game/foundation/story/game_main.h"

namespace {

// Reads on through a dialogue, so that the duel's lines never hold it.
void readOn(engine::test::Harness& h) {
    GameMain* main = GameMain::instance();
    while (main && main->charting) {
        main->SayDialogObj->getComponent<engine::DialogInput>()->nextLine();
        h.frames(2);
    }
}

}  // namespace

static void BM_DuelFrame(benchmark::State& state) {
    SceneBench bench("duel");
    DataManager::playData.SavePoint = 1;
    DataManager::playData.NewSquareStudnet_AddHp = 5;
    DataManager::playData.Cupid_IncreasedHealth = 2;
    DataManager::playData.TeachEnemyAI_TeachClear = 1;
    DataManager::SaveData();
    engine::test::Harness& h = bench.harness();
    if (!h.loadScene("Duel Demo")) {
        state.SkipWithError("the duel demo does not load");
        return;
    }
    h.frame();
    auto* hub = h.engine().findObjectOfType<BattleSceneManager>();
    auto* monster = h.engine().findObjectOfType<MonsterBattle>();
    auto* fighter = h.engine().findObjectOfType<PlayerBattle>();
    hub->IntoBattle(MonsterRaceType::Lion);
    for (int i = 0; i < 600 && (monster->UIStuffing || fighter->UIStuffing || !monster->initialized); ++i) {
        readOn(h);
        h.frame();
    }
    if (fighter->HpUIList.size() != 10 || monster->HpUIList.size() != 10) {
        state.SkipWithError("the lion's duel did not start with ten icons a side");
        return;
    }
    for (auto _ : state) {
        fighter->HP = 10;  // the blows never end the duel
        h.frame();
        readOn(h);
    }
    benchmark::DoNotOptimize(monster->timer);
}
BENCHMARK(BM_DuelFrame)->Unit(benchmark::kMicrosecond);

static void BM_DebateVolleyFrame(benchmark::State& state) {
    SceneBench bench("duel");
    engine::test::Harness& h = bench.harness();
    if (!h.loadScene("Debate Demo")) {
        state.SkipWithError("the debate demo does not load");
        return;
    }
    auto* debate = h.engine().findObjectOfType<BossBattleManager>();
    auto* rival = h.engine().findObjectOfType<BossBattle_Enemy>();
    for (int i = 0; i < 900 && !debate->initialized; ++i) {
        readOn(h);
        h.frame();
    }
    if (!debate->initialized) {
        state.SkipWithError("the debate did not start");
        return;
    }
    debate->initialized = false;  // the rounds stand still; the balls fly on
    long long frame = 0;
    for (auto _ : state) {
        if (frame++ % 90 == 0) {  // a new volley every 1.5 s: one is always in the air
            for (int n = 0; n < BossBattle_Enemy::kPositions; ++n) rival->InsLightBall(n);
            for (int n = 0; n < BossBattle_Enemy::kPositions; ++n) rival->Shoot(n);
        }
        h.frame();
    }
    benchmark::DoNotOptimize(rival->LightBallCount);
}
BENCHMARK(BM_DebateVolleyFrame)->Unit(benchmark::kMicrosecond);
