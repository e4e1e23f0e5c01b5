// Save store speed: all three files saved and then read back, as a checkpoint followed by a scene start
// does. A checkpoint usually changes one record; the second benchmark changes all three every time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/game_folders.h"
#include "game/foundation/save/data_manager.h"

namespace {

// Points the save folder at a scratch folder for the benchmark's life and fills the records as a game
// near its end would: the whole journal collected, a few entries not yet viewed.
class SaveScratch {
  public:
    SaveScratch() {
        DataManager::playData = PlayData();
        DataManager::playData.Chapter = 3;
        DataManager::playData.CurrentLevel = 30;
        for (int i = 0; i < 24; ++i)
            DataManager::playData.NoteItemList.Add(NoteItem{"Note" + std::to_string(i), true});
        for (int i = 0; i < 5; ++i) DataManager::playData.newObjList.Add(i * 4);
        DataManager::SaveData();
    }

  private:
    GameFolders folders_{"save"};
};

void BM_SaveLoadAll(benchmark::State& state) {
    SaveScratch scratch;
    int step = 0;
    for (auto _ : state) {
        DataManager::playData.SavePoint = ++step % 8;
        DataManager::SaveData();
        DataManager::LoadData();
    }
    benchmark::DoNotOptimize(DataManager::playData.SavePoint);
}
BENCHMARK(BM_SaveLoadAll)->Unit(benchmark::kMicrosecond);

void BM_SaveLoadAll_EveryRecordChanged(benchmark::State& state) {
    SaveScratch scratch;
    int step = 0;
    for (auto _ : state) {
        ++step;
        DataManager::playData.SavePoint = step % 8;
        DataManager::settingData.language = step % 6;
        DataManager::achievementData.teacher_foundPlayerNum = step;
        DataManager::SaveData();
        DataManager::LoadData();
    }
    benchmark::DoNotOptimize(DataManager::playData.SavePoint);
}
BENCHMARK(BM_SaveLoadAll_EveryRecordChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
