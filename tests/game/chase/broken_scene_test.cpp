// A chase scene that lacks its runner, its scrolling camera or its manager says which is missing and does not
// start the chase: nothing moves, nothing is saved, nothing crashes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/files/files.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/foundation/save/data_manager.h"
#include "support/folders.h"

namespace {

using json = nlohmann::json;

json readScene(const std::string& name) {
    auto text = engine::files::readFile(engine::SceneManager::scenePath(name));
    // The last two arguments make malformed JSON throw instead of giving back a discarded value,
    // and let the text contain comments.
    return json::parse(*text, nullptr, true, true);
}

// Removes the component of a type wherever it is, or the root object of a name.
void removeComponent(json& object, const std::string& type) {
    // Works on one object and then its children, so a component is found however deep it sits
    // below a root. Both keys are tested first because indexing a missing one would add it to the
    // JSON.
    if (object.contains("components")) {
        auto& list = object["components"];
        // erase hands back the element after the removed one, so the iterator is advanced by hand
        // only when nothing was erased. Stepping in both cases would skip the neighbour of a
        // removed component.
        for (auto it = list.begin(); it != list.end();) it = (*it)["type"] == type ? list.erase(it) : it + 1;
    }
    if (object.contains("children"))
        for (json& child : object["children"]) removeComponent(child, type);
}

struct Broken {
    const char* scene;
    const char* missing;  // the class named in the error
    // Changes the parsed copy in memory, and the result is written to a scratch file, so the real
    // scene stays as it is.
    std::function<void(json&)> edit;
};

class BrokenChaseScene : public ::testing::Test {
  protected:
    // The test leaves saved data behind, which would outlive it. TearDown also runs after a failed
    // ASSERT has left the test body early, so later tests do not start from the 4 stored below.
    void TearDown() override {
        DataManager::ClearData_PlayData();
        DataManager::ClearData_AchievementData();
    }
};

}  // namespace

TEST_F(BrokenChaseScene, TheMissingPartIsNamedAndTheChaseDoesNotStart) {
    const Broken cases[] = {
        {"1-5(Spider)", "ParkourPlayer_Spider",
         [](json& s) {
             for (json& o : s["objects"]) removeComponent(o, "ParkourPlayer_Spider");
         }},
        {"1-5(Spider)", "ParkourCamera_Spider",
         [](json& s) {
             for (json& o : s["objects"]) removeComponent(o, "ParkourCamera_Spider");
         }},
        {"1-5(Spider)", "ParkourGameManager_Spider",
         [](json& s) {
             auto& list = s["objects"];
             // Here the whole root object goes, not just one component. An object without a name
             // reads as an empty string and is kept.
             for (auto it = list.begin(); it != list.end();)
                 it = (*it).value("name", "") == "Chase Manager" ? list.erase(it) : it + 1;
         }},
        {"3-3(UnSpider)", "ParkourPlayer_ChasingGao",
         [](json& s) {
             for (json& o : s["objects"]) removeComponent(o, "ParkourPlayer_ChasingGao");
         }},
        {"3-3(UnSpider)", "ParkourEnemy_ChasingGao",
         [](json& s) {
             for (json& o : s["objects"]) removeComponent(o, "ParkourEnemy_ChasingGao");
         }},
    };
    const std::filesystem::path scratch = support::scratchFolder();
    for (const Broken& c : cases) {
        DataManager::ClearData_PlayData();
        // A marker, put on disk before the scene loads. The last check reads the file again rather
        // than this static, so a save made during the run with another count would show.
        DataManager::achievementData.spiderChasing_HitObstacleNum = 4;
        DataManager::SaveData();
        json scene = readScene(c.scene);
        c.edit(scene);
        const auto file = scratch / "Broken Chase.json";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the harness loads it. Each case overwrites the same file.
        std::ofstream(file) << scene.dump();

        engine::test::Harness h;
        ASSERT_TRUE(h.loadSceneFile(file)) << c.missing;
        engine::GameObject* camera = h.find("Main Camera");
        // Taken before the four seconds run. The comparison below is exact, so even one scroll
        // step in that time would fail it.
        const engine::Vec3 at = camera->transform().position();
        h.runFor(4);
        EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, std::string("Could not locate a ") + c.missing +
                                                                  " object. You have to have exactly one " +
                                                                  c.missing + " in the scene."))
            << c.scene << " without " << c.missing;
        EXPECT_EQ(camera->transform().position(), at) << "the camera does not scroll: " << c.missing;
        EXPECT_EQ(DataManager::LoadData<AchievementData>(DataManager::AchievementDataFile)
                      ->spiderChasing_HitObstacleNum,
                  4)
            << "nothing saved: " << c.missing;
    }
}
