// Guards put together wrongly: one without its animator, its vision child or a waypoint says which object is
// at fault and stands still; one without its sounds says so and patrols in silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/exploration/stealth_world.h"

namespace {

using engine::Vec3;
using stealth_world::cell;

const std::vector<std::string> kOpenRoom(8, std::string(8, '.'));

enum class Fault { NoAnimator, NoVision, UnsetWaypoint, NoSound };

// One table serves both tests, so a teacher and a monster with the same fault must log at the same
// level, with the same words, and end up the same.
struct Case {
    const char* what;
    Fault fault;
    engine::LogLevel level;
    const char* says;  // part of the message, after the object's name
    // True if the guard must have left cell (1, 1) one second after StartMoving().
    bool walks;
};

const Case kCases[] = {
    {"no animator", Fault::NoAnimator, engine::LogLevel::Error, "has no animator", false},
    {"no vision child", Fault::NoVision, engine::LogLevel::Error, "has no vision child", false},
    {"a waypoint not set", Fault::UnsetWaypoint, engine::LogLevel::Error, "waypoint 1 of the", false},
    {"no sounds", Fault::NoSound, engine::LogLevel::Warning, "silent", true},
};

// Waits out a frame with the guard asleep, so that what the fault removes is gone before it starts.
void removeBeforeStart(engine::test::Harness& h, engine::GameObject& guard, engine::Component* part) {
    guard.setActive(false);
    // Null when the caller has already cleared a field or destroyed a child; the guard still sits
    // out the frame, so each fault takes the same path to its start.
    if (part) h.engine().destroy(part);
    h.frame();
    // The guard starts in the next frame, run by the caller, so a caller that wants the messages
    // opens its LogCapture between this call and that frame.
    guard.setActive(true);
}

}  // namespace

TEST(FaultyGuards, ATeacherNamesItsFaultAndStandsStillOrPatrolsSilently) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        engine::test::Harness h;
        stealth_world::FreshRecords records;
        grid_world::build(h, kOpenRoom);
        enemyAI* t = stealth_world::teacher(h, cell(1, 1), nullptr, "Teacher Faulty");
        auto route = stealth_world::waypoints(h, {cell(5, 1), cell(5, 4)});
        // Empties the second of two entries. The expected text says "waypoint 1 of the", so the
        // message counts from zero.
        if (c.fault == Fault::UnsetWaypoint) route[1] = {};
        t->patrolCheck = route;
        if (c.fault == Fault::NoAnimator) t->anim = {};
        if (c.fault == Fault::NoVision) t->seeArea = {};
        removeBeforeStart(h, t->gameObject(),
                          c.fault == Fault::NoSound ? t->getComponent<engine::AudioSource>() : nullptr);
        engine::LogCapture log;
        h.frame();
        EXPECT_TRUE(log.contains(c.level, "\"Teacher Faulty\""));
        EXPECT_TRUE(log.contains(c.level, c.says));
        // Allows walking by hand, so a teacher that stays put is held by its fault and not by a
        // missing permission.
        t->movable = true;
        t->StartMoving();
        h.runFor(1);
        EXPECT_EQ(t->transform().position() != cell(1, 1), c.walks);
    }
}

TEST(FaultyGuards, AMonsterNamesItsFaultAndStandsStillOrPatrolsSilently) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        engine::test::Harness h;
        stealth_world::FreshRecords records;
        Player_Second* player = player_world::laterChapter(h, cell(7, 7), 3);
        grid_world::build(h, kOpenRoom);
        enemyAI_Monster* m = stealth_world::crowMan(h, cell(1, 1), player, "Crow Faulty");
        auto route = stealth_world::waypoints(h, {cell(5, 1), cell(5, 4)});
        if (c.fault == Fault::UnsetWaypoint) route[1] = {};
        m->patrolCheck = route;
        engine::GameObject& o = m->gameObject();
        // Takes the vision child by its index, so crowMan() must keep it as the first child.
        if (c.fault == Fault::NoVision) h.engine().destroyImmediate(&o.transform().child(0)->gameObject());
        if (c.fault == Fault::NoSound)
            h.engine().destroyImmediate(&o.transform().find("Audio Player")->gameObject());
        // Only the animator needs the helper's destroy; the children went at once above, and a
        // null part then just gives the sleeping frame.
        removeBeforeStart(h, o, c.fault == Fault::NoAnimator ? o.getComponent<engine::Animator>() : nullptr);
        engine::LogCapture log;
        h.frame();
        EXPECT_TRUE(log.contains(c.level, "\"Crow Faulty\""));
        EXPECT_TRUE(log.contains(c.level, c.says));
        m->StartMoving();
        h.runFor(1);
        EXPECT_EQ(m->transform().position() != cell(1, 1), c.walks);
    }
}
