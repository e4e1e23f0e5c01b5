// The checkpoints and trigger zones: where a scene's checkpoints put the player and the camera, touching one
// (also a lower one) stores and saves its number, the chapter reset, the two secret chambers in either
// order and again on a later visit, saved as soon as found, and the camera-lock zones with and without a
// cutscene running.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/system/achievements.h"
#include "engine/testing/harness.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/zones/checkpoints.h"
#include "game/exploration/zones/lock_view.h"
#include "game/exploration/zones/secret_chamber.h"
#include "game/foundation/save/data_manager.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Exercises the checkpoints, secret chambers and camera-lock zones by calling their trigger
// methods directly with a collider, so no body has to move into them. What a zone did is then read
// from the static records in DataManager, from the save files, from the achievement list, or from
// the player and the camera. Those records outlive a harness, so this base clears them before a
// rig is built and again after it is gone. ZoneRig adds the player and the main camera on top, and
// LockRig adds the follow camera and a lock zone. A test sets the stored record after its rig
// exists, because building the rig wipes it.
struct Records {
    Records() {
        DataManager::ClearData_PlayData();
        DataManager::ClearData_AchievementData();
        engine::AchievementService::resetAll();
    }
    ~Records() {
        DataManager::ClearData_PlayData();
        DataManager::ClearData_AchievementData();
        engine::AchievementService::resetAll();
    }
};

// Reads the record back from its file, so a check on it fails when a value was changed only in
// memory. The result is dereferenced without a check, so the load has to succeed.
PlayData savedProgress() {
    return *DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
}
AchievementData savedAchievements() {
    return *DataManager::LoadData<AchievementData>(DataManager::AchievementDataFile);
}
// Each comparison adds 0 or 1, so an id that was never reported gives 0.
int reports(const char* id) {
    int n = 0;
    for (const auto& r : engine::AchievementService::list()) n += r.id == id;
    return n;
}

// A scene's player (tagged "Player", with the later chapters' animator, whose "Direction" is a float) and
// its main camera.
struct ZoneRig : Records {
    // The Records base is constructed before this harness and destroyed after it, so the records
    // are cleared once the engine and its objects are gone.
    engine::test::Harness h;
    engine::GameObject* player = nullptr;
    engine::BoxCollider2D* feet = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject* cameraObject = nullptr;

    ZoneRig() {
        cameraObject = h.engine().createObject("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().setPosition({0, 0, -10});
        cameraObject->addComponent<engine::Camera>();
        player = h.engine().createObject("Player");
        player->tag = "Player";
        // Far from the checkpoints and lock points used below, so a player who was not moved can
        // be told from one who was.
        player->transform().setPosition({40.5f, 40.5f, 0});
        feet = player->addComponent<engine::BoxCollider2D>();
        feet->isTrigger = true;
        anim = player->addComponent<engine::Animator>();
        anim->setController("Player Second/Player Second");
    }

    // A parent of checkpoints at these points, woken together as a scene wakes them.
    std::vector<SavePoint*> checkpoints(const std::vector<Vec3>& at, SavePoint::FacingDirection facing) {
        engine::GameObject* parent = h.engine().createObject("Save Points");
        // With the parent inactive, adding a SavePoint does not wake it yet. Its player, animator
        // and facing can be filled in first, and all its siblings exist by the time it numbers
        // itself.
        parent->setActive(false);
        std::vector<SavePoint*> out;
        for (const Vec3& p : at) {
            engine::GameObject* o = h.engine().createObject("Save Point", &parent->transform());
            o->transform().setPosition(p);
            o->addComponent<engine::BoxCollider2D>()->isTrigger = true;
            auto* s = o->addComponent<SavePoint>();
            s->player = player;
            s->playerAni = anim;
            s->startFacingDirection = facing;
            out.push_back(s);
        }
        // Waking places the player and the camera at once, without a frame. The stored number must
        // therefore be set before this function is called.
        parent->setActive(true);
        return out;
    }
    Vec3 playerAt() const { return player->transform().position(); }
    Vec3 cameraAt() const { return cameraObject->transform().position(); }
};

}  // namespace

// The stored number is an index among the parent's children. With 2 stored, the player and the
// camera both land on the third point, (20.5, 8.5, 0), and "Direction" takes the facing's number
// as a float.
TEST(SavePoints, TheStoredNumberPutsThePlayerFacingItsWayAndTheCameraOnThatChild) {
    const std::vector<Vec3> points{{2.5f, 3.5f, 0}, {10.5f, 3.5f, 0}, {20.5f, 8.5f, 0}};
    struct Case {
        int stored;
        SavePoint::FacingDirection facing;
        bool placed;
    };
    const Case cases[] = {
        {0, SavePoint::FacingDirection::Up, true},    // the default record: the first child
        {2, SavePoint::FacingDirection::Left, true},  // the third child
        {1, SavePoint::FacingDirection::Down, true},
        {5, SavePoint::FacingDirection::Right, false},  // a number no child has: the player stays
    };
    for (const Case& c : cases) {
        ZoneRig rig;
        DataManager::playData.SavePoint = c.stored;
        // A mark to recognise afterwards: when no checkpoint matches, the animator must still read
        // 7.
        rig.anim->setFloat("Direction", 7);
        std::vector<SavePoint*> saves = rig.checkpoints(points, c.facing);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(saves[i]->SaveInt, i);
        EXPECT_EQ(saves[0]->savePoints.size(), 3u);
        // Three children have the numbers 0 to 2, so a stored 5 matches none, and the player, the
        // facing and the camera must all be as the rig left them.
        if (!c.placed) {
            EXPECT_EQ(rig.playerAt(), (Vec3{40.5f, 40.5f, 0})) << c.stored;
            EXPECT_EQ(rig.anim->getFloat("Direction"), 7) << c.stored;
            EXPECT_EQ(rig.cameraAt(), (Vec3{0, 0, -10})) << c.stored;
            continue;
        }
        EXPECT_EQ(rig.playerAt(), points[c.stored]) << c.stored;
        EXPECT_EQ(rig.anim->getFloat("Direction"), static_cast<float>(c.facing)) << c.stored;
        // The camera's z goes from -10 to the checkpoint's 0 here, unlike in a lock zone, which
        // leaves the z alone.
        EXPECT_EQ(rig.cameraAt(), points[c.stored]) << "the camera takes all three coordinates";
    }
}

TEST(SavePoints, TouchingOneStoresAndSavesItsNumberEvenALowerOneButOnlyForThePlayer) {
    ZoneRig rig;
    DataManager::playData.SavePoint = 2;
    std::vector<SavePoint*> saves = rig.checkpoints({{1.5f, 1.5f, 0}, {5.5f, 1.5f, 0}, {9.5f, 1.5f, 0}},
                                                    SavePoint::FacingDirection::Right);
    engine::GameObject* teacher = rig.h.engine().createObject("Teacher");
    teacher->tag = "Teacher";
    auto* other = teacher->addComponent<engine::BoxCollider2D>();
    // The collider's tag decides: "Teacher" must leave the stored 2 as it is.
    saves[0]->onTriggerEnter2D(*other);
    EXPECT_EQ(DataManager::playData.SavePoint, 2) << "only the player touches checkpoints";

    // Going from 2 back to 1 shows that the stored number is the last one touched, not the highest
    // reached.
    saves[1]->onTriggerEnter2D(*rig.feet);
    EXPECT_EQ(DataManager::playData.SavePoint, 1);
    EXPECT_EQ(savedProgress().SavePoint, 1) << "the lower number is saved";
    // Every touch saves again, also of the number already stored.
    DataManager::playData.SpiderSetPoint = true;
    // The flag was set in memory only. Finding it in the file shows that this touch wrote the
    // whole record although the number was already 1.
    saves[1]->onTriggerEnter2D(*rig.feet);
    EXPECT_TRUE(savedProgress().SpiderSetPoint);
}

TEST(SavePoints, ALoneCheckpointIsNumberedZeroAndSaidToBeMisplaced) {
    ZoneRig rig;
    DataManager::playData.SavePoint = 0;
    engine::GameObject* o = rig.h.engine().createObject("Save Point");
    // Kept inactive until its player is assigned, since waking is what moves the player.
    o->setActive(false);
    o->transform().setPosition({3.5f, 4.5f, 0});
    auto* s = o->addComponent<SavePoint>();
    s->player = rig.player;
    o->setActive(true);
    // Without a parent there are no siblings to count, so it takes number 0. That equals the
    // stored 0, so it still places the player besides logging the error.
    EXPECT_EQ(s->SaveInt, 0);
    EXPECT_EQ(rig.playerAt(), (Vec3{3.5f, 4.5f, 0}));
    EXPECT_TRUE(rig.h.log().contains(engine::LogLevel::Error, "has no parent"));
}

TEST(SavePoints, TheChapterResetClearsTheCheckpointAndTheChaseCheckpointAndSaves) {
    ZoneRig rig;
    DataManager::playData.SavePoint = 3;
    DataManager::playData.SpiderSetPoint = true;
    // Puts the 3 and the true flag into the file first. Otherwise the file checks below could pass
    // without the reset having saved anything.
    DataManager::SaveData();
    rig.h.engine().createObject("Reset")->addComponent<ResetPlayData_CH1>();
    // One frame is all the component gets: by its end both the memory and the file must be
    // cleared.
    rig.h.frame();
    EXPECT_EQ(DataManager::playData.SavePoint, 0);
    EXPECT_FALSE(DataManager::playData.SpiderSetPoint);
    EXPECT_EQ(savedProgress().SavePoint, 0);
    EXPECT_FALSE(savedProgress().SpiderSetPoint);
}

// The two areas share the found flags through the achievement record, and each touch sets its own
// flag and saves. In the case 1, 0, 1, 0 the first touch gives {false, true} and reports nothing,
// the second completes the pair and reports, and the last two change nothing.
TEST(SecretChambers, OnlyTheAreaThatCompletesThePairReportsInEitherOrderAndEachFindIsSavedAtOnce) {
    constexpr const char* kId = "Tessaloom.Found_TwoSecretChambers";
    struct Case {
        std::vector<int> touches;  // the chambers entered, in order
        int reported;
        std::vector<bool> flags;
    };
    const Case cases[] = {
        {{0, 1}, 1, {true, true}},
        {{1, 0}, 1, {true, true}},
        {{0, 0, 0}, 0, {true, false}},    // the same chamber twice reports nothing
        {{1, 0, 1, 0}, 1, {true, true}},  // a completed area reports no more
    };
    for (const Case& c : cases) {
        ZoneRig rig;
        SecretChamberAchievementTriggerArea* areas[2];
        for (int i = 0; i < 2; ++i) {
            areas[i] = rig.h.engine()
                           .createObject("Secret Chamber")
                           ->addComponent<SecretChamberAchievementTriggerArea>();
            areas[i]->chamberIndex = i;
        }
        for (int t : c.touches) {
            areas[t]->onTriggerEnter2D(*rig.feet);
            // Checked inside the loop, so a save that came only with the completed pair would fail
            // on the first touch.
            EXPECT_TRUE(savedAchievements().secretChamberFounds[t]) << "saved when found";
        }
        EXPECT_EQ(reports(kId), c.reported);
        // The flags are compared in memory and then in the file, so the two cannot drift apart
        // unnoticed.
        EXPECT_EQ(SecretChamberAchievementTriggerArea::SecretChamberFoundsData(), c.flags);
        EXPECT_EQ(savedAchievements().secretChamberFounds, c.flags);
    }
}

// The found flags persist but achievementCompleted belongs to the component, so a new area starts
// without it. With both flags already true, its first touch finds the pair complete and reports
// again.
TEST(SecretChambers, OnALaterVisitTheFirstTouchOfEitherAreaReportsAgainAndABadIndexIsNamed) {
    ZoneRig rig;
    DataManager::achievementData.secretChamberFounds = {true, true};
    DataManager::SaveData();
    auto* area =
        rig.h.engine().createObject("Secret Chamber")->addComponent<SecretChamberAchievementTriggerArea>();
    area->chamberIndex = 1;
    area->onTriggerEnter2D(*rig.feet);
    EXPECT_TRUE(area->achievementCompleted);
    EXPECT_EQ(engine::AchievementService::list().size(), 1u);

    // Both flags go back to false so that a write to either one by the bad index would show.
    DataManager::achievementData.secretChamberFounds = {false, false};
    auto* bad =
        rig.h.engine().createObject("Secret Chamber")->addComponent<SecretChamberAchievementTriggerArea>();
    // The record has two chambers, 0 and 1, so 2 is the first index past its end. It must be named
    // in the log and must not change or grow the flags.
    bad->chamberIndex = 2;
    bad->onTriggerEnter2D(*rig.feet);
    EXPECT_TRUE(
        rig.h.log().contains(engine::LogLevel::Error, "chamber 2 is none of the record's 2 chambers"));
    EXPECT_EQ(DataManager::achievementData.secretChamberFounds, (std::vector<bool>{false, false}));
}

namespace {

// A follow camera over a player, and a lock zone that holds it on (20, 6) over 0.5 s.
struct LockRig : ZoneRig {
    PlayerCamera* follow = nullptr;
    Player_n* controller = nullptr;
    LockView* zone = nullptr;

    LockRig() {
        // The camera object sleeps while the follow component gets its limits and its player, so
        // that it wakes with them already set.
        cameraObject->setActive(false);
        follow = cameraObject->addComponent<PlayerCamera>();
        // Wide enough to hold both the player at 40.5 and the lock point at (20, 6), so the limits
        // do not get in the way of the positions checked.
        follow->Min = {-100, -100};
        follow->Max = {100, 100};
        follow->Player = player;
        cameraObject->setActive(true);
        controller = player->addComponent<Player_n>();
        zone = h.engine().createObject("Lock View")->addComponent<LockView>();
        zone->player_n = controller;
        zone->setToPos = {20, 6};
        zone->reachTime = 0.5f;
        // Lets the new components run a first frame before a test calls the zone by hand.
        h.frame();
    }
};

}  // namespace

TEST(LockViews, InsideTheCameraGlidesToThePointAndLeavingStopsTheGlideAndFollowsAgain) {
    LockRig rig;
    // The rig's frame ran with the follow camera active, so the start of the glide is set again
    // here.
    rig.cameraObject->transform().setPosition({0, 0, -10});
    rig.zone->onTriggerEnter2D(*rig.feet);
    EXPECT_TRUE(rig.follow->stopTracking);
    EXPECT_EQ(rig.zone->playerCamera(), rig.follow);
    // 0.25 s is half of reachTime, so the glide from (0, 0) to (20, 6) should be near (10, 3).
    rig.h.runFor(0.25);
    const Vec3 halfway = rig.cameraAt();
    EXPECT_NEAR(halfway.x, 10, 0.5f);
    EXPECT_NEAR(halfway.y, 3, 0.2f);
    EXPECT_EQ(halfway.z, -10) << "the camera keeps its own z";
    // Brings the total to 0.75 s, past the 0.5 s glide. The exact comparison shows that it ends on
    // the point itself and stays there.
    rig.h.runFor(0.5);
    EXPECT_EQ(rig.cameraAt(), (Vec3{20, 6, -10}));

    // Left half-way through a second glide: it stops there and the camera follows the player again.
    rig.cameraObject->transform().setPosition({0, 0, -10});
    rig.zone->onTriggerEnter2D(*rig.feet);
    rig.h.runFor(0.1);
    rig.zone->onTriggerExit2D(*rig.feet);
    EXPECT_FALSE(rig.follow->stopTracking);
    EXPECT_FALSE(rig.zone->playerCamera_MoveToPos.running());
    // Gives the follow camera time to reach the player at x 40.5. A glide still running would have
    // pulled it to x 20 instead.
    rig.h.runFor(3);
    EXPECT_NEAR(rig.cameraAt().x, 40.5f, 0.1f) << "following, not gliding";
}

// AnimPlaying on the controller is how the zone tells that a cutscene has the player. Its value at
// the entry decides whether the zone takes the camera at all, and its value at the exit decides
// whether the hold is dropped at once or only later.
TEST(LockViews, EnteredInACutsceneItLeavesTheCameraAloneAndLeftInOneItKeepsTheCutscenesHoldUntilRelease) {
    LockRig rig;
    const Vec3 start{1, 1, -10};
    rig.cameraObject->transform().setPosition(start);
    rig.follow->stopTracking = false;
    rig.controller->AnimPlaying = true;
    rig.zone->onTriggerEnter2D(*rig.feet);
    EXPECT_FALSE(rig.follow->stopTracking) << "entered locked: no hold";
    EXPECT_FALSE(rig.zone->playerCamera_MoveToPos.running());

    // Left while unlocked: the hold is cleared (here one a script set) as the zone always does.
    rig.controller->AnimPlaying = false;
    rig.follow->stopTracking = true;
    rig.zone->onTriggerExit2D(*rig.feet);
    EXPECT_FALSE(rig.follow->stopTracking);

    // Entered freely, then a cutscene takes the camera and walks the player out of the zone: its hold stays
    // while it runs and is let go when it releases the player.
    rig.zone->onTriggerEnter2D(*rig.feet);
    rig.controller->AnimPlaying = true;
    rig.follow->stopTracking = true;
    rig.zone->onTriggerExit2D(*rig.feet);
    EXPECT_FALSE(rig.zone->playerCamera_MoveToPos.running()) << "the zone's glide ends at the exit";
    // The hold has to last through several frames, not just through the exit call itself.
    rig.h.frames(5);
    EXPECT_TRUE(rig.follow->stopTracking) << "the cutscene holds the camera";
    rig.controller->AnimPlaying = false;
    // The player is already outside and no further trigger call comes, so the zone itself must
    // notice the release, and within one frame.
    rig.h.frame();
    EXPECT_FALSE(rig.follow->stopTracking);
}

// The tags "Player" and "YuMing" both work the zone, while "Teacher" is ignored on the way in and
// on the way out.
TEST(LockViews, OnlyThePlayersAreLetInAndAMissingFollowCameraIsNamed) {
    LockRig rig;
    engine::GameObject* yuming = rig.h.engine().createObject("Yuming");
    yuming->tag = "YuMing";
    auto* yumingFeet = yuming->addComponent<engine::BoxCollider2D>();
    engine::GameObject* teacher = rig.h.engine().createObject("Teacher");
    teacher->tag = "Teacher";
    auto* teacherBox = teacher->addComponent<engine::BoxCollider2D>();

    rig.zone->onTriggerEnter2D(*teacherBox);
    EXPECT_FALSE(rig.follow->stopTracking);
    rig.zone->onTriggerEnter2D(*yumingFeet);
    EXPECT_TRUE(rig.follow->stopTracking);
    // A teacher leaving while Yuming is still inside must not free the camera.
    rig.zone->onTriggerExit2D(*teacherBox);
    EXPECT_TRUE(rig.follow->stopTracking);
    rig.zone->onTriggerExit2D(*yumingFeet);
    EXPECT_FALSE(rig.follow->stopTracking);

    // Earlier entries did find a follow camera, so this covers one that disappears later. The
    // frame lets the removal take effect before the zone is entered again.
    rig.h.engine().destroy(rig.follow);
    rig.h.frame();
    rig.zone->onTriggerEnter2D(*rig.feet);
    EXPECT_TRUE(rig.h.log().contains(engine::LogLevel::Error, "has no follow camera"));
}
