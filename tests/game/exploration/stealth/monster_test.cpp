// The patrolling monsters: the loop with its pauses counted in physics steps, the player stepping onto the
// cell a monster walks to, two monsters that see the player at once, the special monsters' notices, the
// dialogue keys of the taunts, and the chase that reaches the battle hook (or ends as a won duel would).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/exploration/path/node_manager.h"
#include "game/exploration/stealth_world.h"

namespace {

using engine::Vec3;
using stealth_world::cell;

const std::vector<std::string> kOpenRoom(8, std::string(8, '.'));

struct MonsterTest : ::testing::Test {
    engine::test::Harness h;
    stealth_world::FreshRecords records;
    // Both pointers stay null until room() runs, so each test calls it before it touches the grid
    // or places a monster.
    NodeManager* grid = nullptr;
    Player_Second* player = nullptr;

    // The player first, so that the grid marks its cell.
    void room(Vec3 playerAt, const std::vector<std::string>& picture = kOpenRoom) {
        player = player_world::laterChapter(h, playerAt, 3);
        grid = grid_world::build(h, picture);
    }
    // Counts cells flagged as holding a monster. With one monster on the grid the answer must be
    // 1: more means a flag was left behind on its way, 0 that its own was lost.
    int markedCells() const {
        int marked = 0;
        for (int c = 0; c < grid->numOfColumns; ++c)
            for (int r = 0; r < grid->numOfRows; ++r) marked += grid->nodes(c, r)->isEnemy;
        return marked;
    }
};

}  // namespace

TEST_F(MonsterTest, PatrolsWaypointsAndHomePausingUntilTheSummedStepsExceedTheDelay) {
    room(cell(7, 7));
    enemyAI_Monster* m = stealth_world::crowMan(h, cell(1, 1), player);
    m->patrolCheck = stealth_world::waypoints(h, {cell(4, 1), cell(4, 4)});
    m->MoveSpeed = 5;
    m->DelayTime = 0.5f;
    h.frame();
    m->StartMoving();
    ASSERT_EQ(m->state2, 2);
    std::vector<std::pair<Vec3, int>> stops;  // where each pause began and how many physics steps it held
    // -1 while the monster walks, otherwise the calls of the predicate since the one that saw the
    // pause begin.
    int held = -1;
    ASSERT_TRUE(h.runUntil(
        [&] {
            if (m->MoveSpeed == 0 && held < 0) {
                stops.push_back({m->transform().position(), 0});
                held = 0;
            } else if (m->MoveSpeed == 0) {
                ++held;
            } else if (held >= 0) {
                // The call that found the pause set held to 0 without counting itself, hence the +
                // 1: 25 calls at speed 0 leave held at 24 and store 25.
                stops.back().second = held + 1;
                held = -1;
            }
            // Stops when the fifth pause begins, by which time the earlier ones have their final
            // counts.
            return stops.size() > 4;
        },
        30));
    const Vec3 order[] = {cell(4, 1), cell(4, 4), cell(1, 1), cell(4, 1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(engine::nearlyEqual(stops[i].first, order[i])) << "stop " << i;
        if (i < 3) {
            // Twenty-five steps of 0.02 s, summed as the game sums them (in single precision), first exceed
            // 0.5.
            EXPECT_EQ(stops[i].second, 25) << "stop " << i;
        }
    }
}

TEST_F(MonsterTest, APlayerSteppingOntoItsNextCellIsPassedByAndTheMonsterEndsOnACellCentre) {
    room(cell(7, 7));
    enemyAI_Monster* m = stealth_world::crowMan(h, cell(1, 3), player);
    m->movable = true;
    m->MoveSpeed = 2;
    h.frame();
    m->startRoutine(m->Move(cell(3, 3)));
    h.runFor(0.1);  // between (1, 3) and (2, 3)
    ASSERT_GT(m->transform().position().x, cell(1, 3).x);
    // Only the grid's flag is set; the player object stays at (7, 7). The walk has to react to the
    // flag alone.
    grid->GetNode(cell(2, 3))->isPlayer = true;
    ASSERT_TRUE(h.runUntil([&] { return !m->Moving; }, 5));
    EXPECT_TRUE(engine::nearlyEqual(m->transform().position(), cell(3, 3)));
    EXPECT_FALSE(grid->GetNode(cell(2, 3))->isEnemy);
    EXPECT_EQ(markedCells(), 1);

    // With no cell beyond it, the walk ends on the centre of the cell it came from.
    m->startRoutine(m->Move(cell(4, 3)));
    h.runFor(0.1);
    // Now the goal itself is taken, one cell from the start, so the monster has to turn back to
    // (3, 3) and its flag with it.
    grid->GetNode(cell(4, 3))->isPlayer = true;
    ASSERT_TRUE(h.runUntil([&] { return !m->Moving; }, 5));
    EXPECT_TRUE(engine::nearlyEqual(m->transform().position(), cell(3, 3)));
    EXPECT_TRUE(grid->GetNode(cell(3, 3))->isEnemy);
    EXPECT_EQ(markedCells(), 1);
}

TEST_F(MonsterTest, OfTwoMonstersSeeingThePlayerTheFirstReportsAndTheOtherFreezesFacingThePlayer) {
    // The player shares a column with the first monster and a row with the second, three cells
    // from each, so both can see it in the same moment.
    room(cell(3, 3));
    enemyAI_Monster* first = stealth_world::crowMan(h, cell(3, 6), player, "First");
    enemyAI_Monster* second = stealth_world::crowMan(h, cell(6, 3), player, "Second");
    second->patrolCheck = stealth_world::waypoints(h, {cell(6, 6)});
    second->Direction = 3;  // it faces the player from the start
    h.frame();
    stealth_world::Events notices("guard-notice");
    h.runFor(0.3);
    EXPECT_EQ(first->state2, 1);
    EXPECT_EQ(notices.seen, std::vector<std::string>{"First"});
    EXPECT_NE(second->state2, 1);
    EXPECT_EQ(second->MoveSpeed, 0);
    // The second monster is frozen through its speed alone and keeps its permission to walk.
    EXPECT_TRUE(second->movable);
    EXPECT_EQ(second->Direction, 3);
    EXPECT_EQ(DataManager::achievementData.monster_foundPlayerNum, 1);
}

TEST_F(MonsterTest, TheSpecialMonstersNotices) {
    struct Case {
        const char* special;
        bool notices;
        int counted;
    };
    const Case cases[] = {{"", true, 1}, {"Teaching Monster", true, 0}, {"Cupid Monster_In Love", false, 0}};
    room(cell(1, 1));
    h.frame();
    const stealth_world::HeldDuels hook(true);  // the catch stops at the duel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        // One harness serves the three cases, so the counters, the static found-player state and
        // the player's lock are cleared by hand; a leftover from one case would decide the next.
        stealth_world::FreshRecords::reset();
        enemyAI_Monster::GlobalParametersReset();
        player->AnimPlaying = false;
        enemyAI_Monster* m = stealth_world::crowMan(h, cell(6, 6), player);
        m->specialEvent = c.special;
        h.frame();
        m->FoundPlayer({});
        EXPECT_EQ(enemyAI_Monster::foundPlayer(), c.notices);
        EXPECT_EQ(m->state2 == 1, c.notices);
        EXPECT_EQ(player->AnimPlaying, c.notices);
        EXPECT_EQ(DataManager::achievementData.monster_foundPlayerNum, c.counted);
        h.engine().destroyImmediate(&m->gameObject());
    }
}

TEST(MonsterKeys, TheTauntAndBattleEntryKeysKeepToTheirRanges) {
    struct Case {
        const char* what;
        std::function<std::string()> draw;
        std::set<std::string> keys;
    };
    // The crow man's range and the other races' overlap in 2-3 and 2-4. The last row passes
    // CrowMan too, so its single key shows that the special event overrides the race.
    const Case cases[] = {
        {"taunt",
         [] { return enemyAI_Monster::tauntKey(); },
         {"辦公室小弟1-1", "辦公室小弟1-2", "辦公室小弟1-3", "辦公室小弟1-4", "辦公室小弟1-5"}},
        {"crow man",
         [] { return enemyAI_Monster::battleEntryKey(MonsterRaceType::CrowMan, ""); },
         {"辦公室小弟2-1", "辦公室小弟2-2", "辦公室小弟2-3", "辦公室小弟2-4"}},
        {"moon monster",
         [] { return enemyAI_Monster::battleEntryKey(MonsterRaceType::MoonMoon, ""); },
         {"辦公室小弟2-3", "辦公室小弟2-4", "辦公室小弟2-5", "辦公室小弟2-6"}},
        {"lion",
         [] { return enemyAI_Monster::battleEntryKey(MonsterRaceType::Lion, ""); },
         {"辦公室小弟2-3", "辦公室小弟2-4", "辦公室小弟2-5", "辦公室小弟2-6"}},
        {"teaching monster",
         [] { return enemyAI_Monster::battleEntryKey(MonsterRaceType::CrowMan, "Teaching Monster"); },
         {"辦公室戰鬥教學前遭遇_好小弟"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> drawn;
        // With five keys drawn evenly, 400 draws miss a given one with a chance of 0.8 to the
        // power 400, which is practically zero. The set comparison below therefore catches an
        // unreachable key as well as a stray one.
        for (int i = 0; i < 400; ++i) drawn.insert(c.draw());
        EXPECT_EQ(drawn, c.keys) << c.what;
    }
}

TEST_F(MonsterTest, TheChaseRunsUpToThePlayerAndHandsTheDuelToTheBattleHook) {
    room(cell(3, 2));
    enemyAI_Monster* m = stealth_world::crowMan(h, cell(3, 6), player, "Rogue");
    m->raceType = MonsterRaceType::MoonMoon;
    h.frame();
    const stealth_world::HeldDuels hook(true);
    ASSERT_TRUE(h.runUntil([&] { return !stealth_world::HeldDuels::asked.empty(); }, 10));
    // Each entry is the race's name, a space and the object's name; a single entry also shows that
    // the duel was asked for once.
    EXPECT_EQ(stealth_world::HeldDuels::asked, std::vector<std::string>{"MoonMoon Rogue"});
    // It ran up next to the player and stands on a cell centre, facing the player.
    const Vec3 at = m->transform().position();
    // The monster came down the column from (3, 6) and the player is at (3, 2), so (3, 3) is the
    // last cell before it, and Direction 0 faces down.
    EXPECT_TRUE(engine::nearlyEqual(at, cell(3, 3)));
    EXPECT_EQ(m->Direction, 0);
    EXPECT_EQ(m->anim->getFloat("Run"), 0);
    EXPECT_TRUE(player->AnimPlaying);  // the hub unlocks the player when the duel is over
    EXPECT_TRUE(enemyAI_Monster::foundPlayer());
}

TEST_F(MonsterTest, WithoutAHubToTakeTheDuelTheCatchEndsAsAWonDuelWould) {
    room(cell(3, 2));
    // A handle, because the monster is destroyed during the run: it turns false then, where a raw
    // pointer would dangle.
    engine::Handle<enemyAI_Monster> m = stealth_world::crowMan(h, cell(3, 6), player, "Rogue");
    h.frame();
    const stealth_world::HeldDuels hook(false);
    ASSERT_TRUE(h.runUntil([&] { return !m; }, 10));
    EXPECT_EQ(stealth_world::HeldDuels::asked, std::vector<std::string>{"CrowMan Rogue"});
    EXPECT_FALSE(player->AnimPlaying);
    EXPECT_FALSE(enemyAI_Monster::foundPlayer());
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "no battle hub takes the duel against CrowMan"));
    h.frame();
    EXPECT_EQ(h.engine().find("Rogue_Viewer"), nullptr);  // its cone went with it
}

TEST_F(MonsterTest, AMonsterThatHearsThePlayerButMayNotWalkStillGoesIntoBattle) {
    room(cell(1, 1));
    enemyAI_Monster* m = stealth_world::crowMan(h, cell(6, 6), player);
    h.frame();
    const stealth_world::HeldDuels hook(true);
    // StartMoving() was not called, so the monster has no permission to chase, and the duel must
    // come about from where it stands.
    ASSERT_FALSE(m->movable);
    m->FoundPlayer({});
    ASSERT_TRUE(h.runUntil([&] { return !stealth_world::HeldDuels::asked.empty(); }, 5));
    EXPECT_TRUE(engine::nearlyEqual(m->transform().position(), cell(6, 6)));
}

TEST_F(MonsterTest, StopMovingFreezesAPatrolAndTheMonsterInLoveIgnoresIt) {
    room(cell(7, 7));
    enemyAI_Monster* m = stealth_world::crowMan(h, cell(1, 1), player);
    m->patrolCheck = stealth_world::waypoints(h, {cell(6, 1)});
    h.frame();
    m->StartMoving();
    h.runFor(0.3);
    ASSERT_TRUE(m->Moving);
    m->StopMoving(false);
    // Taken while a walk was under way, so an unchanged position half a second later proves that
    // the step itself was broken off, not just the next one.
    const Vec3 at = m->transform().position();
    h.runFor(0.5);
    EXPECT_TRUE(engine::nearlyEqual(m->transform().position(), at));
    EXPECT_FALSE(m->movable);
    EXPECT_EQ(m->anim->speed, 0);
    m->specialEvent = "Cupid Monster_In Love";
    // The first stop cleared this; it has to be true again for the second call to show that
    // nothing changed.
    m->movable = true;
    m->StopMoving(false);
    EXPECT_TRUE(m->movable);
}
