// The passer-by's loop in its parent's coordinates, its pauses and doll cells, and the AI zones that start
// and stop the listed guards.
#include <gtest/gtest.h>

#include "game/exploration/path/node_manager.h"
#include "game/exploration/stealth/ai_moving_trigger_area.h"
#include "game/exploration/stealth/passerby.h"
#include "game/exploration/stealth_world.h"

namespace {

using engine::Vec3;
using stealth_world::cell;

// Eight rows of eight open cells. The loop that counts marked cells runs from 0 to 7 both ways and
// depends on this size.
const std::vector<std::string> kOpenRoom(8, std::string(8, '.'));

// Members are built in the order written. The harness comes first because the grid and the street
// are made in it, and for the same reason it is destroyed last.
struct PasserbyTest : ::testing::Test {
    engine::test::Harness h;
    stealth_world::FreshRecords records;
    NodeManager* grid = grid_world::build(h, kOpenRoom);
    // The walkers' parent stands off the origin: their positions are local to it.
    engine::GameObject* street = h.engine().createObject("Street");

    PasserbyTest() { street->transform().setPosition({20, 10, 0}); }
    // Soldier and waypoints hang under the street and are placed by local position, so cell(1, 1)
    // here lies (20, 10) further on in the world. With no stops the patrol list gets no entries.
    Passerby_A* soldier(Vec3 local, std::initializer_list<Vec3> stops) {
        engine::GameObject* o = h.engine().instantiate("Toy Soldier", {}, 0, &street->transform());
        o->transform().setLocalPosition(local);
        auto* p = o->getComponent<Passerby_A>();
        p->EnemyPos = local;  // its home, which it read on waking where it was made
        for (Vec3 at : stops) {
            engine::GameObject* w = h.engine().createObject("Waypoint", &street->transform());
            w->transform().setLocalPosition(at);
            p->patrolCheck.emplace_back(w);
        }
        return p;
    }
};

}  // namespace

TEST_F(PasserbyTest, LoopsThroughItsWaypointsAndHomeInItsParentsCoordinatesPausingAtEach) {
    Passerby_A* p = soldier(cell(1, 1), {cell(4, 1), cell(4, 3)});
    p->MoveSpeed = 5;
    p->DelayTime = 0.3f;
    std::vector<Vec3> stops;
    bool paused = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            // A pause shows as a MoveSpeed of 0 and lasts for many checks. Comparing with the
            // previous check records only its first one, so each pause gives a single stop.
            if (p->MoveSpeed == 0 && !paused) stops.push_back(p->transform().localPosition());
            paused = p->MoveSpeed == 0;
            return stops.size() == 4;
        },
        20));
    // Two waypoints and home make a loop of three, so the fourth stop has to be the first waypoint
    // again.
    const Vec3 order[] = {cell(4, 1), cell(4, 3), cell(1, 1), cell(4, 1)};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(engine::nearlyEqual(stops[i], order[i])) << "stop " << i;
    EXPECT_EQ(p->anim->getFloat("Move"), 0);  // still in a pause
    int marked = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) marked += grid->nodes(c, r)->isEnemy;
    EXPECT_EQ(marked, 0);  // a passer-by never marks a cell
}

TEST_F(PasserbyTest, WithoutWaypointsItStandsStillWithItsAnimationFrozen) {
    Passerby_A* p = soldier(cell(2, 2), {});
    // The facing must reach the animator even though no walk starts to pass it on.
    p->Direction = 1;
    h.runFor(1);
    EXPECT_FALSE(p->Moving);
    EXPECT_EQ(p->anim->speed, 0);
    EXPECT_EQ(p->anim->getInt("Direction"), 1);
    EXPECT_TRUE(engine::nearlyEqual(p->transform().localPosition(), cell(2, 2)));
}

TEST_F(PasserbyTest, ACellThatBecomesADollPileIsSkippedForTheNextOne) {
    Passerby_A* p = soldier(cell(1, 2), {cell(5, 2)});
    // Slow enough that after one frame the walker is still well short of column 3, so the pile
    // lands in front of a walk already under way.
    p->MoveSpeed = 2;
    h.frame();
    grid->GetNode(cell(3, 2))->isDolls = true;
    // Start values far outside the room's heights, so the first check replaces both.
    float lowest = 99, highest = -99;
    ASSERT_TRUE(h.runUntil(
        [&] {
            const Vec3 at = p->transform().localPosition();
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
            return p->MoveSpeed == 0;
        },
        10));
    EXPECT_TRUE(engine::nearlyEqual(p->transform().localPosition(), cell(5, 2)));
    // Exact equality holds only if y is left untouched. A detour through row 1 or row 3 would move
    // one of the two bounds.
    EXPECT_EQ(lowest, cell(1, 2).y);  // straight on through the pile, not round it
    EXPECT_EQ(highest, cell(1, 2).y);
}

namespace {

// The player itself waits at (7, 7), away from the zone at (1, 7). The tests send in tagged boxes
// instead, so one visitor differs from the next by its tag alone.
struct ZoneTest : ::testing::Test {
    engine::test::Harness h;
    stealth_world::FreshRecords records;
    NodeManager* grid = grid_world::build(h, kOpenRoom);
    Player_n* player = player_world::chapterOne(h, cell(7, 7), 3);
    engine::GameObject* zoneObject = h.engine().createObject("Zone");
    AIMovingTriggerArea* zone = nullptr;

    ZoneTest() {
        zoneObject->transform().setPosition(cell(1, 7));
        zoneObject->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        zoneObject->addComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        zone = zoneObject->addComponent<AIMovingTriggerArea>();
    }
    // The visitor spends a frame outside the zone first, so that its move is a real entry and not
    // an overlap from the start. It is destroyed afterwards, which leaves the zone empty and makes
    // the next call a new entry.
    void enter(const char* tag) {
        engine::GameObject* o = grid_world::box(h, "Visitor", tag, cell(5, 7), true);
        h.frame();
        o->transform().setPosition(cell(1, 7));
        h.frames(2);
        h.engine().destroyImmediate(o);
        h.frame();
    }
};

}  // namespace

TEST_F(ZoneTest, ThePlayerWalkingInStartsTheListedGuardsAndStopsTheOthers) {
    enemyAI* starts = stealth_world::teacher(h, cell(3, 1), nullptr, "Starts");
    starts->patrolCheck = stealth_world::waypoints(h, {cell(6, 1)});
    enemyAI* stops = stealth_world::teacher(h, cell(3, 4), nullptr, "Stops");
    // Allowed to walk but not started: what the zone has to change here is the flag alone.
    stops->movable = true;
    enemyAI_Monster* monster = stealth_world::crowMan(h, cell(1, 3), nullptr);
    monster->patrolCheck = stealth_world::waypoints(h, {cell(1, 1)});
    zone->startMoving.enemyAI = {starts};
    zone->stopMoving.enemyAI = {stops};
    zone->stopMoving.enemyAI_Monster = {monster};
    h.frame();
    // The monster must be walking before the zone stops it, otherwise a MoveSpeed of 0 later would
    // prove nothing.
    monster->StartMoving();
    h.runFor(0.2);
    ASSERT_TRUE(monster->Moving);

    enter("Untagged");  // neither the player nor "YuMing": nothing happens
    EXPECT_FALSE(starts->movable);
    EXPECT_TRUE(stops->movable);
    EXPECT_TRUE(monster->movable);

    enter("Player");
    EXPECT_TRUE(starts->movable);
    // State 2 is what StartMoving sets for a patrol, so the zone has to begin the walk and not
    // merely allow it.
    EXPECT_EQ(starts->state, 2);
    EXPECT_TRUE(starts->Moving);
    EXPECT_FALSE(stops->movable);
    EXPECT_FALSE(monster->movable);
    EXPECT_EQ(monster->MoveSpeed, 0);
    const Vec3 frozenAt = monster->transform().position();

    // Again: the teacher under way is not started anew, and the monster stays frozen.
    h.runFor(0.2);
    // Taken in the middle of the leg from column 3 to column 6, so progress shows as a larger x.
    const Vec3 walking = starts->transform().position();
    enter("YuMing");
    EXPECT_TRUE(starts->Moving);
    EXPECT_GT(starts->transform().position().x, walking.x);
    EXPECT_TRUE(engine::nearlyEqual(monster->transform().position(), frozenAt));
}

TEST_F(ZoneTest, AZoneThatStartsAMonsterSetsItPatrolling) {
    enemyAI_Monster* monster = stealth_world::crowMan(h, cell(1, 3), nullptr);
    monster->patrolCheck = stealth_world::waypoints(h, {cell(4, 3)});
    zone->startMoving.enemyAI_Monster = {monster};
    h.frame();
    enter("Player");
    EXPECT_TRUE(monster->movable);
    EXPECT_EQ(monster->state2, 2);
    // The first pause comes at the only waypoint. A monster that had not set off could also show a
    // speed of 0, which is why its position is checked next.
    ASSERT_TRUE(h.runUntil([&] { return monster->MoveSpeed == 0; }, 5));
    EXPECT_TRUE(engine::nearlyEqual(monster->transform().position(), cell(4, 3)));
}
