// The spider chase on its real scene: the fresh start and the checkpoint start, the four corners, hits
// counted and saved, the madness, being eaten (also during the completion), the ending, and the floor layers.
#include <gtest/gtest.h>

#include "chase_rig.h"

#include "engine/dialogue/say_dialog.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/system/achievements.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "game/chase/old_film/old_film_effect.h"
#include "game/chase/spider/camera_turning_control.h"
#include "game/chase/spider/parkour_spider.h"
#include "game/chase/spider/spider_floor_move.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"

namespace {

using Direction = ParkourPlayer::AniMoveDirection;

// Save data and achievements are static and would carry over from one test to the next, so they
// are cleared on both sides of a test. The scene is not loaded in SetUp, because some tests must
// first write the progress that the scene reads at its start. The handles turn false when their
// object is destroyed, which the death tests rely on.
class SpiderScene : public ::testing::Test {
  protected:
    void SetUp() override {
        DataManager::ClearData_PlayData();
        DataManager::ClearData_AchievementData();
        engine::AchievementService::resetAll();
    }
    void TearDown() override {
        DataManager::ClearData_PlayData();
        DataManager::ClearData_AchievementData();
    }

    void load() {
        ASSERT_TRUE(h.loadScene("1-5(Spider)"));
        manager = ParkourGameManager_Spider::Current();
        runner = ParkourPlayer_Spider::Current();
        camera = ParkourCamera_Spider::Current();
        spider = ParkourEnemy_Spider::Current();
        // Kept apart from the camera component's handle: being eaten removes the scrolling
        // component while the camera object lives on.
        cameraObject = &camera->gameObject();
    }
    // Goes through the opening dialogue line by line.
    void playOpening() {
        GameMain* hub = GameMain::instance();
        ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 1));
        // Finishing the writer shows the rest of the line at once, and only then is the next line
        // asked for. The 0.3 s give that line time to begin before the flag is read again. The
        // loop ends only when the dialogue clears charting.
        while (hub->charting) {
            hub->SayDialogObj->getComponent<engine::Writer>()->finish();
            hub->SayDialogObj->getComponent<engine::DialogInput>()->nextLine();
            h.runFor(0.3);
        }
    }
    // A fresh start, run until the corners are watched: a second after the runner got control, and once
    // the scene's fade-in is over.
    void startFresh() {
        load();
        playOpening();
        // Both conditions are needed: corners are only watched once the tutorial shows, and a fade
        // still running would mix with the fades that the ending tests measure.
        ASSERT_TRUE(h.runUntil([&] { return manager->showingTutorial && !Fade::instance()->fading(); }, 4));
    }
    engine::Vec3 cameraAt() { return cameraObject->transform().position(); }
    // Moves only x and y; z stays at -10, which keeps the runner, 10 in front of the camera, at
    // world z 0.
    void putCamera(engine::Vec2 p) { cameraObject->transform().setPosition({p.x, p.y, -10}); }
    // What the save files hold now.
    AchievementData savedAchievements() {
        // Reads the file again instead of the values in memory, so a test sees whether something
        // was really saved. The file must exist, as the result is used without a check.
        return *DataManager::LoadData<AchievementData>(DataManager::AchievementDataFile);
    }
    PlayData savedProgress() { return *DataManager::LoadData<PlayData>(DataManager::PlayDataFile); }
    void hit() { hitOnce(h, *runner); }
    bool spiderBool(const char* name) { return spider->Anim()->getBool(name); }
    std::string scene() { return h.activeScene()->name(); }

    engine::test::Harness h;
    engine::Handle<ParkourGameManager_Spider> manager;
    engine::Handle<ParkourPlayer_Spider> runner;
    engine::Handle<ParkourCamera_Spider> camera;
    engine::Handle<ParkourEnemy_Spider> spider;
    engine::Handle<engine::GameObject> cameraObject;
};

}  // namespace

TEST_F(SpiderScene, AFreshStartClearsTheHitCountPlaysTheOpeningAndRunsIn) {
    // A leftover count from an earlier try is written to the file, so the 0 found after loading
    // must come from the scene's own start.
    DataManager::achievementData.spiderChasing_HitObstacleNum = 5;
    DataManager::SaveData();
    load();
    h.runFor(0.3);
    EXPECT_EQ(savedAchievements().spiderChasing_HitObstacleNum, 0);
    EXPECT_FALSE(spider->Anim()->enabled()) << "the spider waits";
    EXPECT_TRUE(GameMain::instance()->charting);
    EXPECT_FALSE(runner->isActiveAndEnabled());
    playOpening();
    ASSERT_TRUE(h.runUntil([&] { return runner->Controllable(); }, 3));
    // The world position and currentPos differ because the latter is measured from the camera: y
    // -25.1 in the world is 0.3 in the view while the camera is at -25.4.
    EXPECT_EQ(runner->transform().position(), (engine::Vec3{-105, -25.1f, 0}));
    EXPECT_NEAR(runner->currentPos.y, 0.3f, 1e-5);
    EXPECT_TRUE(runner->anim->getBool("Run"));
    EXPECT_EQ(camera->moveDir, (engine::Vec2{0, -1}));
    EXPECT_EQ(camera->MoveSpeed(), 5);
    EXPECT_FALSE(spider->Anim()->enabled());
    // The spider and the tutorial both come one second after the runner got control; just before
    // this wait the spider was still checked to be off.
    h.runFor(1.05);
    EXPECT_TRUE(manager->showingTutorial);
    EXPECT_TRUE(spider->Anim()->enabled());
}

TEST_F(SpiderScene, EachCornerSnapsTheCameraTurnsItAndSetsTheRunnerAndTheSpider) {
    startFresh();
    const auto& corners = CameraTurningControl::Corners();
    // Each point lies a little past its corner in the direction of travel. The first is at y
    // -100.7 for a corner at -100, the last at x -112.3 for one at -112. The camera must land
    // exactly on the corner, or the overshoot would add up over the turns.
    const engine::Vec2 overshoot[] = {{-105, -100.7f}, {-76.6f, -100}, {-77, -184.4f}, {-112.3f, -184}};
    for (int i = 0; i < 4; ++i) {
        const auto& c = corners[i];
        putCamera(overshoot[i]);
        h.frame();
        EXPECT_EQ(cameraAt(), (engine::Vec3{c.point.x, c.point.y, -10})) << "corner " << i + 1;
        EXPECT_EQ(camera->moveDir, c.direction) << "corner " << i + 1;
        h.frame();  // a turn back gives control a frame later
        EXPECT_EQ(runner->AniDirection(), c.facing) << "corner " << i + 1;
        // Only some corners give control back, namely those flagged as turning the runner back; at
        // the others the runner must not accept input.
        EXPECT_EQ(runner->Controllable(), c.runnerTurnsBack) << "corner " << i + 1;
        EXPECT_TRUE(spiderBool(c.spiderBool)) << "corner " << i + 1;
        // The index starts at 0, so the flag must be false after the first two corners and true
        // from the third on.
        EXPECT_EQ(savedProgress().SpiderSetPoint, i >= 2) << "the checkpoint is saved at the third corner";
        if (i == 0) {
            EXPECT_EQ(h.find("Tutorial"), nullptr) << "the first corner takes the tutorial away";
        }
        h.runFor(0.6);
        EXPECT_FALSE(spiderBool(c.spiderBool)) << "the turn's end clears it";
    }
    // The loop compares the camera with the table itself, so these fixed numbers guard against the
    // table's own ends being moved.
    EXPECT_EQ(corners[0].point, (engine::Vec2{-105, -100}));
    EXPECT_EQ(corners[3].point, (engine::Vec2{-112, -184}));
}

TEST_F(SpiderScene, AStartFromTheCheckpointKeepsTheCountAndWaitsForTheLastCorner) {
    DataManager::playData.SpiderSetPoint = true;
    DataManager::achievementData.spiderChasing_HitObstacleNum = 2;
    // The progress must be in the file before the scene loads, since the start decides from it
    // between the opening and the checkpoint.
    DataManager::SaveData();
    load();
    h.frame();
    EXPECT_EQ(cameraAt(), (engine::Vec3{-77, -184, -10}));
    EXPECT_EQ(camera->moveDir, (engine::Vec2{-1, 0}));
    EXPECT_EQ(runner->currentPos, (engine::Vec3{0, 0.3f, 10}));
    EXPECT_EQ(runner->AniDirection(), Direction::Left);
    EXPECT_FALSE(runner->Controllable());
    EXPECT_FALSE(spider->Anim()->enabled());
    EXPECT_FALSE(GameMain::instance()->charting) << "no opening line";
    // The way from x -77 to the last corner at -112 is 35 units, which takes 7 s at the fresh
    // start's speed of 5; the limit of 9 leaves room. Control and the spider come only there.
    ASSERT_TRUE(h.runUntil([&] { return runner->Controllable(); }, 9));
    EXPECT_EQ(cameraAt(), (engine::Vec3{-112, -184, -10}));
    EXPECT_EQ(runner->AniDirection(), Direction::Down);
    EXPECT_TRUE(spider->Anim()->enabled());
    EXPECT_EQ(savedAchievements().spiderChasing_HitObstacleNum, 2);
}

TEST_F(SpiderScene, EveryHitIsCountedAndSavedAtOnce) {
    startFresh();
    hit();
    EXPECT_EQ(savedAchievements().spiderChasing_HitObstacleNum, 1);
    // The speed drops from 5 to nearly 0 at once, and the runner's y goes from 0.3 to 0.5, which
    // is upward, where the spider follows.
    EXPECT_LE(camera->MoveSpeed(), 0.1f) << "the camera slows";
    EXPECT_NEAR(runner->currentPos.y, 0.5f, 1e-5) << "knocked toward the spider";
    // Hits are ignored during the 0.84 s hurt effect, so the second one has to wait until it is
    // over to be counted.
    h.runFor(1);
    hit();
    EXPECT_EQ(savedAchievements().spiderChasing_HitObstacleNum, 2);
}

TEST_F(SpiderScene, TheMadnessSpeedsUpZoomsOutAndMovesTheRunnerAndTheSpider) {
    startFresh();
    // Starting the madness during a slow-down checks that the old slow-down is dropped and does
    // not bring the former speed back later.
    hit();  // a slow-down under way
    ASSERT_TRUE(camera->cameraSlow);
    int changes = 0;
    spider->SpiderMadnessTransform.add(*spider, [&](engine::Component&) { ++changes; });
    engine::Transform* rig = spider->transform().parent();
    // The starting values are read after the hit, because the knock-back has already moved oriPos
    // by then.
    const float rigY = rig->localPosition().y, oriY = runner->oriPos.y;
    auto* floors = h.find("Floor Mover")->getComponent<SpiderFloorMove>();
    const float f1 = floors->F1d, f2 = floors->F2d;
    auto* area = h.find("Madness Area")->getComponent<SpiderTransformTriggerArea>();
    auto* runnerBox = runner->gameObject().getComponent<engine::BoxCollider2D>();
    // The trigger is called by hand, twice, in place of running the whole way to the area; the
    // count of changes below shows that the second entry had no effect.
    area->onTriggerEnter2D(*runnerBox);
    area->onTriggerEnter2D(*runnerBox);
    ASSERT_TRUE(h.runUntil([&] { return changes > 0; }, 1));
    EXPECT_EQ(camera->MoveSpeed(), 10) << "the slow-down ends";
    EXPECT_FALSE(camera->cameraSlow);
    EXPECT_EQ(camera->OldFilmEffect()->screenShakingAmount, 0.5f);
    h.frames(12);
    // The runner and the spider's parent object both move by 1.1 while the view widens, so their
    // distance from each other is kept.
    EXPECT_NEAR(camera->Camera()->orthographicSize, 6.1f, 1e-4);
    EXPECT_NEAR(runner->oriPos.y - oriY, 1.1f, 1e-4);
    EXPECT_NEAR(rig->localPosition().y - rigY, 1.1f, 1e-4);
    // One step of 0.001 comes at the start and one with each of the 12 frames, 0.013 in total.
    EXPECT_NEAR(floors->F1d - f1, 0.013f, 1e-4) << "the floors' factors step toward 0.5, once at once";
    EXPECT_NEAR(floors->F2d - f2, 0.013f, 1e-4);
    EXPECT_EQ(changes, 1) << "the area fires once";
    h.runFor(0.7);  // past the first hit's hurt effect
    hit();
    // The drop is about 5 here too: from 10 to 5, where before the madness 5 fell to nearly 0.
    EXPECT_LE(camera->MoveSpeed(), 5.1f);
    h.runFor(1.1);
    EXPECT_EQ(camera->MoveSpeed(), 10);
}

TEST_F(SpiderScene, AfterDeathTheMadnessAreaDoesNothing) {
    startFresh();
    // Sets the spider's death state directly, without an eaten runner, so the scene stays in place
    // while the call is tested.
    spider->Anim()->setBool("PlayerDie", true);
    spider->TransformMadnessMode();
    h.frames(3);
    EXPECT_FALSE(spiderBool("Translate"));
}

TEST_F(SpiderScene, BeingEatenTearsTheChaseDownOnceAndLeavesForTheRopeScene) {
    startFresh();
    int eaten = 0;
    double firstBite = 0;
    // The event comes with every bite, so only the first one sets the time from which the scene
    // change is measured.
    spider->PlayerBeEaten.add(*spider, [&](engine::Component&) {
        if (eaten++ == 0) firstBite = h.time().time;
    });
    runner->HP = 0;
    ASSERT_TRUE(h.runUntil([&] { return eaten > 0; }, 2));
    EXPECT_TRUE(spiderBool("PlayerDie"));
    // The handlers ran during the last frame; one more frame lets the removals be seen as complete
    // before the handles are tested.
    h.frame();
    EXPECT_FALSE(runner) << "the runner's object is gone";
    EXPECT_FALSE(camera) << "the scroll stops";
    EXPECT_TRUE(cameraObject);
    // The corner watching must be gone from the camera and from the manager alike, or it could go
    // on turning a chase that no longer has a runner.
    EXPECT_EQ(cameraObject->getComponent<CameraTurningControl>(), nullptr);
    EXPECT_EQ(h.find("Chase Manager")->getComponent<CameraTurningControl>(), nullptr);
    // The film effect is the one part of the camera that must survive, as the picture is still
    // drawn until the scene changes.
    EXPECT_TRUE(cameraObject->getComponent<OldFilmEffect>()->isActiveAndEnabled());
    EXPECT_FALSE(manager->BGM->isPlaying());
    EXPECT_EQ(spider->PlayerBeEaten.handlerCount(), 2) << "the manager and this test; the camera has left";
    ASSERT_TRUE(h.runUntil([&] { return scene() != "1-5(Spider)"; }, 3));
    EXPECT_GE(eaten, 2) << "the chewing clip fires its event again";
    // Had the second bite started the wait again, the change would come later than 2 s after the
    // first.
    EXPECT_NEAR(h.time().time - firstBite, 2, 0.05) << "counted from the first bite only";
    EXPECT_EQ(scene(), "SpiderDie");
}

TEST_F(SpiderScene, EatenDuringTheEndingFadeClearsTheFadeAndNeverReachesTheEnd) {
    startFresh();
    manager->PrepareComplete();
    // One second into the three that the ending takes, so the fade is clearly visible but the
    // change to the next chapter is still ahead.
    h.runFor(1);
    Fade* fade = Fade::instance();
    EXPECT_GT(fade->selfImage()->color.a, 0.2f);
    runner->HP = 0;
    ASSERT_TRUE(h.runUntil([&] { return !runner; }, 2));
    EXPECT_EQ(fade->selfImage()->color.a, 0) << "the fade is cleared at once";
    ASSERT_TRUE(h.runUntil([&] { return scene() != "1-5(Spider)"; }, 3));
    // The ending's own scene change was already under way, so arriving here instead of in "1-End"
    // shows that being eaten cancelled it.
    EXPECT_EQ(scene(), "SpiderDie");
}

TEST_F(SpiderScene, TheEndingFadesToTheChaptersEndWithTheAchievementOnlyWithoutAHit) {
    for (int hits : {0, 1}) {
        // Both chases run inside one test, so the clearing is repeated by hand. Without it, the
        // achievement earned in the pass without hits would still be listed in the pass with one.
        SetUp();
        startFresh();
        for (int i = 0; i < hits; ++i) hit();
        const double at = h.time().time;
        manager->PrepareComplete();
        ASSERT_TRUE(h.runUntil([&] { return scene() != "1-5(Spider)"; }, 4));
        EXPECT_NEAR(h.time().time - at, 3, 0.05);
        EXPECT_EQ(scene(), "1-End");
        const auto reports = engine::AchievementService::list();
        // The record must be at 100, so one that exists with partial progress does not count as
        // reported.
        const bool reported =
            std::any_of(reports.begin(), reports.end(), [](const engine::AchievementRecord& r) {
                return r.id == "Tessaloom.NotHitObstacleIn_SpiderChasing" && r.progress == 100;
            });
        EXPECT_EQ(reported, hits == 0) << hits << " hits";
    }
}

TEST_F(SpiderScene, TheFirstHopTakesTheTutorialAwayFiveSecondsLater) {
    startFresh();
    runner->InputDown("Left");
    h.frames(2);
    runner->InputUp("Left");
    // The flag falls with the hop, but the object stays for five more seconds. The checks after
    // 4.9 s and a further 0.2 s enclose that moment from both sides.
    EXPECT_FALSE(manager->showingTutorial);
    h.runFor(4.9);
    EXPECT_NE(h.find("Tutorial"), nullptr);
    h.runFor(0.2);
    EXPECT_EQ(h.find("Tutorial"), nullptr);
}

namespace {

// The floor layers on the real scene, with the chase held back: the runner's height follows the camera.
class SpiderFloors : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.loadScene("1-5(Spider)"));
        // Without the manager neither the dialogue nor the scrolling begins, so the heights set by
        // the tests are not overwritten.
        h.engine().destroyImmediate(h.find("Chase Manager"));  // nothing starts
        floors = h.find("Floor Mover")->getComponent<SpiderFloorMove>();
        floors->F1d = 0.3f;
        floors->F2d = 0.6f;
        h.frame();
        layers[0] = &h.find("Floor Seams")->transform();
        layers[1] = &h.find("Light Patches")->transform();
    }
    // The runner at a world height (its place in the view is local y 2 before the chase starts).
    void runnerAt(float y) {
        // The runner hangs under the camera at local y 2, so the camera goes 2 below the wanted
        // height. The frame afterwards lets the floors follow.
        h.find("Main Camera")->transform().setPosition({-105, y - 2, -10});
        h.frame();
    }
    engine::Vec3 piece(int layer, int i) { return layers[layer]->child(i)->position(); }

    engine::test::Harness h;
    SpiderFloorMove* floors = nullptr;
    engine::Transform* layers[2] = {};
};

}  // namespace

TEST_F(SpiderFloors, OnlyTheCurrentLegsPiecesMoveAndRiseWithTheRunnersDescent) {
    struct Case {
        float y;
        int band;
        std::vector<int> moved;  // pieces placed for this height
        float top, leap;
    };
    // A piece's y is -(factor * (height - top) + leap). At -35.5 with top -25.5 the runner is 10
    // down, so piece 0 rises to 3 in the first layer and 6 in the second. The leap applies to
    // piece 3 alone: at -480 the first layer's pieces 2 and 3 stand at 88.95 and 88.95 - 500 =
    // -411.05, while at -479.9 they are still level.
    const Case cases[] = {
        {-25.5f, 0, {0}, -25.5f, 0},     {-35.5f, 0, {0}, -25.5f, 0},      {-99.5f, 1, {1}, -99.5f, 0},
        {-120, 1, {1}, -99.5f, 0},       {-183.5f, 2, {2, 3}, -183.5f, 0}, {-479.9f, 2, {2, 3}, -183.5f, 0},
        {-480, 2, {2, 3}, -183.5f, 500},
    };
    const float factors[] = {0.3f, 0.6f};
    for (const Case& c : cases) {
        EXPECT_EQ(SpiderFloorMove::Band(c.y), c.band) << c.y;
        // Taken before the runner moves, because pieces of other legs must stay exactly where the
        // previous case left them, not return to a starting place.
        std::vector<engine::Vec3> before[2];
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 4; ++i) before[l].push_back(piece(l, i));
        runnerAt(c.y);
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 4; ++i) {
                const bool moves = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
                const float extra = i == 3 ? c.leap : 0;
                const engine::Vec3 expected =
                    moves ? engine::Vec3{0, -(factors[l] * (c.y - c.top) + extra), 0} : before[l][i];
                EXPECT_NEAR(piece(l, i).y, expected.y, 1e-3)
                    << "y " << c.y << ", layer " << l << ", piece " << i;
                EXPECT_EQ(piece(l, i).x, expected.x) << "pieces keep their layer's x";
            }
    }
}

TEST_F(SpiderFloors, TheMadnessStepsBothFactorsToAHalfAndStopsWithinATenThousandth) {
    struct Case {
        float f1, f2;
        int steps;  // physics steps of 0.001 that the farther factor needs
    };
    // The steps come from the factor farther from 0.5: 0.25 needs 0.25 / 0.001 = 250, and in the
    // last case 0.7 needs 200 while 0.45 is done after 50 and must then hold still.
    for (Case c : {Case{0.25f, 0.4f, 250}, Case{0.4f, 0.4f, 100}, Case{0.7f, 0.45f, 200}}) {
        floors->F1d = c.f1;
        floors->F2d = c.f2;
        floors->startRoutine(floors->Adjustment_SpiderMadnessMode());
        // The first step is taken as the routine starts, so steps - 2 frames make steps - 1 steps
        // and leave about 0.001 to go, still outside the limit. Three more frames carry it past
        // the end.
        h.frames(c.steps - 2);
        EXPECT_GT(std::max(std::abs(floors->F1d - 0.5f), std::abs(floors->F2d - 0.5f)), 1e-4f)
            << c.f1 << ", " << c.f2;
        h.frames(3);
        EXPECT_NEAR(floors->F1d, 0.5f, 1e-4) << c.f1 << ", " << c.f2;
        EXPECT_NEAR(floors->F2d, 0.5f, 1e-4) << c.f1 << ", " << c.f2;
        const float f1 = floors->F1d, f2 = floors->F2d;
        h.frames(10);
        // Exact equality, because a routine still running would keep changing the factors, even if
        // only back and forth around 0.5.
        EXPECT_EQ(floors->F1d, f1) << "the routine has ended";
        EXPECT_EQ(floors->F2d, f2);
    }
    // Both factors are 0.00005 away from 0.5, inside the limit of 0.0001, so not even the
    // immediate first step may be taken.
    floors->F1d = 0.49995f;
    floors->F2d = 0.50005f;
    floors->startRoutine(floors->Adjustment_SpiderMadnessMode());
    h.frames(5);
    EXPECT_EQ(floors->F1d, 0.49995f) << "already close enough: the routine ends at once";
}

TEST_F(SpiderFloors, TheFloorsStopWhenTheRunnerIsGone) {
    runnerAt(-40);
    const engine::Vec3 at = piece(0, 0);
    // Only the runner is destroyed, not the camera above it, so the floors lose what they follow
    // while the rest of the scene runs on. They must keep their last place and log no error.
    h.engine().destroyImmediate(h.find("Main Camera/Runner"));
    h.frames(3);
    EXPECT_EQ(piece(0, 0), at);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}
