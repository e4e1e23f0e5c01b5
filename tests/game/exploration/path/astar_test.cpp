// The walk grid and its searches: cells of points, neighbour order, the flags that colliders and tags give,
// every search variant with its blocked, walled-off and doll cases, the precise end point, and the fixed
// order of equal costs.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/testing/harness.h"
#include "game/exploration/grid_world.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/path/node_sort.h"

using engine::Vec3;
using grid_world::cell;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Floors each position to its column and row, so a path is compared by cells wherever in a cell a
// node lies. Flooring, unlike a bare cast, keeps -0.2 out of cell 0: it gives -1.
Cells cellsOf(const NodePath& path) {
    Cells out;
    for (const NodeRef& n : path)
        out.emplace_back(static_cast<int>(std::floor(n->position.x)),
                         static_cast<int>(std::floor(n->position.y)));
    return out;
}

std::string text(const Cells& cells) {
    std::string s;
    for (auto [c, r] : cells) s += "(" + std::to_string(c) + "," + std::to_string(r) + ")";
    return s;
}

// rfind with start 0 can match only at the beginning of the text, so this counts lines that open
// with the message, whatever goal follows. The count covers the harness's whole log, so a test
// that shares one harness between cases must compare differences.
int notFoundLogs(const engine::test::Harness& h) {
    int n = 0;
    for (const auto& e : h.log().entries()) n += e.text.rfind("A* FindPath - Goal Not Found", 0) == 0;
    return n;
}

struct GridTest : ::testing::Test {
    engine::test::Harness h;
};

}  // namespace

// A cell owns its lower and left edges but not its upper and right ones: in this grid of 6 by 4, x
// = 2 lies in column 2, while x = 6 and y = 4 are already outside.
TEST_F(GridTest, APointBelongsToTheCellThatHoldsItAndOffTheGridToNone) {
    NodeManager* grid = grid_world::build(h, {"......", "......", "......", "......"});
    struct Case {
        Vec3 point;
        std::optional<std::pair<int, int>> cell;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0}, {{0, 0}}},     {{5.99f, 3.99f, 0}, {{5, 3}}}, {{2, 0, 0}, {{2, 0}}},
        {{3.3f, 2.7f, -10}, {{3, 2}}},   {{6, 1, 0}, std::nullopt},     {{-0.2f, 3.4f, 0}, std::nullopt},
        {{1, -0.001f, 0}, std::nullopt}, {{2, 4, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Node* n = grid->GetNode(c.point);
        const Vec3 centre = grid->GetNodeCenter(c.point);
        if (!c.cell) {
            EXPECT_EQ(n, nullptr) << c.point.x << "," << c.point.y;
            EXPECT_EQ(centre, Vec3{}) << c.point.x << "," << c.point.y;
            continue;
        }
        ASSERT_NE(n, nullptr) << c.point.x << "," << c.point.y;
        EXPECT_EQ(n, grid->nodes(c.cell->first, c.cell->second));
        EXPECT_EQ(n->position, cell(c.cell->first, c.cell->second));
        EXPECT_EQ(centre, n->position);
    }
    // The row and column of a point by the grid's own rounding: exact for centres, cut towards zero.
    struct Rounding {
        Vec3 point;
        int column, row;
    };
    for (const Rounding& c : {Rounding{{2.5f, 1.5f, 0}, 2, 1}, Rounding{{0.3f, 1.2f, 0}, 0, 0},
                              Rounding{{-0.6f, 3.9f, 0}, -1, 3}}) {
        // The expected values fit taking half a cell off and then cutting: y = 1.2 leaves 0.7 and
        // gives row 0, although GetNode puts that height in row 1, and x = -0.6 leaves -1.1 and
        // gives -1. So an index from here is reliable for centres, and a negative one must be
        // expected.
        EXPECT_EQ(grid->GetNodeColumn(c.point), c.column) << c.point.x;
        EXPECT_EQ(grid->GetNodeRow(c.point), c.row) << c.point.y;
    }
    EXPECT_EQ(grid->GetNodePosition(4, 2), (Vec3{4.5f, 2.5f, 0}));
}

// The picture's top string is the highest row, so the last string is row 0. Neighbours outside the
// grid are left out, which is why the cell in column 0 lists no left one.
TEST_F(GridTest, NeighboursComeBelowAboveRightLeftAndEachVariantSkipsItsCells) {
    NodeManager* grid = grid_world::build(h, {
                                                 ".#.",
                                                 ".D#",
                                                 "...",
                                             });
    // The flag is set by hand after the build and the cell stays an obstacle, so GetNeighbours
    // still leaves it out. The variant that ignores students lets it in, but still refuses the
    // plain wall at (2, 1).
    grid->nodes(1, 2)->isStudent = true;  // the wall above the middle holds a student
    struct Case {
        int column, row;
        void (NodeManager::*gather)(const Node&, std::vector<Node*>&) const;
        Cells expected;
    };
    const Case cases[] = {
        {0, 1, &NodeManager::GetNeighbours, {{0, 0}, {0, 2}, {1, 1}}},
        {0, 1, &NodeManager::GetNeighboursWithoutDolls, {{0, 0}, {0, 2}}},
        {1, 1, &NodeManager::GetNeighbours, {{1, 0}, {0, 1}}},
        {1, 1, &NodeManager::GetNeighboursIgnorStudents, {{1, 0}, {1, 2}, {0, 1}}},
        {1, 0, &NodeManager::GetNeighbours, {{1, 1}, {2, 0}, {0, 0}}},
        {1, 0, &NodeManager::GetNeighboursWithoutDolls, {{2, 0}, {0, 0}}},
        {2, 2, &NodeManager::GetNeighbours, {}},
    };
    for (const Case& c : cases) {
        std::vector<Node*> list;
        (grid->*c.gather)(*grid->nodes(c.column, c.row), list);
        Cells got;
        for (const Node* n : list)
            got.emplace_back(static_cast<int>(n->position.x), static_cast<int>(n->position.y));
        EXPECT_EQ(text(got), text(c.expected)) << "cell " << c.column << "," << c.row;
    }
}

TEST_F(GridTest, CollidersAndTagsSetTheFlagsAndAReprobeRedrawsOnlyTheObstacles) {
    NodeManager* grid = grid_world::build(h, {"DWEPS#."});
    struct Flags {
        bool obstacle, dolls, player, enemy;
    };
    auto flags = [&](int c) {
        const Node& n = *grid->nodes(c, 0);
        EXPECT_FALSE(n.isStudent);
        return Flags{n.isObstacle, n.isDolls, n.isPlayer, n.isEnemy};
    };
    auto expect = [&](const char* when, const std::vector<Flags>& want) {
        for (int c = 0; c < 7; ++c) {
            const Flags f = flags(c);
            EXPECT_EQ(f.obstacle, want[c].obstacle) << when << " cell " << c;
            EXPECT_EQ(f.dolls, want[c].dolls) << when << " cell " << c;
            EXPECT_EQ(f.player, want[c].player) << when << " cell " << c;
            EXPECT_EQ(f.enemy, want[c].enemy) << when << " cell " << c;
        }
    };
    // Tagged colliders only mark their tag's flag, so a solid box tagged "Dolls" is a pile, not a wall.
    expect("built", {{false, true, false, false},
                     {true, true, false, false},
                     {false, false, false, true},
                     {false, false, true, false},
                     {false, true, false, false},
                     {true, false, false, false},
                     {false, false, false, false}});
    // A re-probe counts every solid collider but the player's as an obstacle and leaves the other flags.
    h.engine().destroyImmediate(h.find("Wall"));  // the first wall: the one on the doll pile
    grid->nodes(6, 0)->isObstacle = true;         // set by a scene script, gone with the re-probe
    // Works on the live grid without a rebuild. Cell 1 loses only its obstacle flag because its
    // pile remains, cell 4 becomes an obstacle because the box tagged as a pile is solid, and cell
    // 6 is cleared because no collider backs the flag set by hand.
    AStar::ReSetNode();
    expect("re-probed", {{false, true, false, false},
                         {false, true, false, false},
                         {false, false, false, true},
                         {false, false, true, false},
                         {true, true, false, false},
                         {true, false, false, false},
                         {false, false, false, false}});
}

// One bad value among the three is enough to leave the grid without cells; lookups and searches
// must then answer with null, kNoPath or an empty path.
TEST_F(GridTest, GridValuesOfZeroOrLessBuildNoCellAndSayWhere) {
    struct Case {
        int columns, rows;
        float size;
    };
    for (const Case c : {Case{0, 9, 1}, Case{12, -1, 1}, Case{12, 9, 0}, Case{12, 9, -1}}) {
        engine::GameObject* o = h.engine().createObject("Grid");
        // Kept inactive while the fields are filled in, since the grid builds itself on activation
        // and would otherwise read the defaults.
        o->setActive(false);
        auto* grid = o->addComponent<NodeManager>();
        grid->numOfColumns = c.columns;
        grid->numOfRows = c.rows;
        grid->gridCellSize = c.size;
        engine::LogCapture log;
        o->setActive(true);
        EXPECT_TRUE(
            log.contains(engine::LogLevel::Error, "NodeManager on \"Grid\" in scene \"DontDestroyOnLoad\""))
            << c.columns << " " << c.rows << " " << c.size;
        EXPECT_EQ(grid->cellCount(), 0);
        EXPECT_EQ(grid->GetNode({0.5f, 0.5f, 0}), nullptr);
        EXPECT_EQ(AStar::PathCount({0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}), AStar::kNoPath);
        EXPECT_TRUE(AStar::GetPath({0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, true).empty());
        h.engine().destroyImmediate(o);
    }
}

// The walls form a closed ring around the free cell (2, 2), so that goal is a valid cell that no
// step can reach. The two D cells are piles, which this search walks through.
TEST_F(GridTest, SearchesFindTheirPathsAndRefuseBlockedWalledOffAndOffGridGoals) {
    grid_world::build(h, {
                             ".......",
                             ".###.D.",
                             ".#.#.D.",
                             ".###...",
                             ".......",
                         });
    struct Case {
        const char* what;
        Vec3 from, to;
        Cells path;  // empty: none
        int count;
        // A goal that is a wall or off the grid is refused without a line; the free but enclosed
        // goal logs one.
        int logs;  // "Goal Not Found" lines of GetPath
    };
    // From (0, 2) to (6, 2) the ring costs a detour of two rows out and two back, so 6 + 4 = 10
    // steps and 11 cells. The way over row 4 is just as long; the one below wins. The last steps
    // cross the pile at (5, 2).
    const Case cases[] = {
        {"same cell", cell(0, 0), {0.9f, 0.1f, 0}, {{0, 0}}, 1, 0},
        {"next cell", cell(4, 2), cell(4, 3), {{4, 2}, {4, 3}}, 2, 0},
        {"a wall", cell(0, 0), cell(1, 1), {}, AStar::kNoPath, 0},
        {"walled off", cell(0, 0), cell(2, 2), {}, AStar::kNoPath, 1},
        {"round the walls, equal costs broken the fixed way",
         cell(0, 2),
         cell(6, 2),
         {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {5, 1}, {5, 2}, {6, 2}},
         11,
         0},
        {"off the grid", {-0.2f, 3.4f, 0}, cell(0, 0), {}, AStar::kNoPath, 0},
        {"to off the grid", cell(0, 0), {7.2f, 0.5f, 0}, {}, AStar::kNoPath, 0},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const NodePath path = AStar::GetPath(c.from, c.to, false);
        EXPECT_EQ(text(cellsOf(path)), text(c.path)) << c.what;
        int logs = 0;
        for (const auto& e : log.entries()) logs += e.text.rfind("A* FindPath - Goal Not Found", 0) == 0;
        EXPECT_EQ(logs, c.logs) << c.what;
        EXPECT_EQ(AStar::PathCount(c.from, c.to), c.count) << c.what;
        int after = 0;
        for (const auto& e : log.entries()) after += e.text.rfind("A* FindPath - Goal Not Found", 0) == 0;
        EXPECT_EQ(after, c.logs) << c.what << ": the count logs nothing";
    }
    EXPECT_TRUE(h.log().contains("A* FindPath - Goal Not Found(2.50, 2.50, 0.00)"));
    // The path's head is a copy of the start cell; the rest are the grid's own cells with live flags.
    NodeManager* grid = NodeManager::instance();
    const NodePath path = AStar::GetPath(cell(0, 2), cell(6, 2), false);
    EXPECT_NE(path.front().get(), grid->nodes(0, 2));
    EXPECT_EQ(path.back().get(), grid->nodes(6, 2));
    EXPECT_EQ(notFoundLogs(h), 1);
}

// Each case has its own picture and so its own harness, which also lets the log count start at
// zero. An occupied goal is swapped for a free cell where one can be found.
TEST(DollFreeSearch, AvoidsPilesAndRetargetsAnOccupiedGoal) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        Vec3 from, to;
        Cells path;  // empty: none
        // A single call may log more than once: the walled-in goal gives two lines.
        int logs;
    };
    // The pile at (2, 1) has only (2, 2) free beside it; the teacher at (2, 3) has (2, 2) below
    // and (1, 3) to the left. From (0, 1) both lie at the square root of 5, so the neighbour order
    // decides, and below comes first.
    const std::vector<std::string> room = {
        "#######", "..E#...", ".......", ".DDD...", "#######",
    };
    // Walls above and below and piles on both sides leave the goal (3, 1) no free neighbour, so
    // the walker stops at the last free cell before the piles on its own side: (1, 1) from the
    // left, (5, 1) from the right.
    const std::vector<std::string> corridor = {"#######", "..DDD..", "#######"};
    const Case cases[] = {
        {"round the piles",
         room,
         cell(0, 1),
         cell(4, 1),
         {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 1}},
         0},
        {"a pile: its one free neighbour", room, cell(0, 2), cell(2, 1), {{0, 2}, {1, 2}, {2, 2}}, 0},
        {"a teacher: the nearer free neighbour", room, cell(2, 1), cell(2, 3), {{2, 1}, {2, 2}}, 0},
        {"equally near: below before left",
         room,
         cell(0, 1),
         cell(2, 3),
         {{0, 1}, {0, 2}, {1, 2}, {2, 2}},
         0},
        {"no free neighbour: back towards the start", corridor, cell(0, 1), cell(3, 1), {{0, 1}, {1, 1}}, 0},
        {"the same from the other side", corridor, cell(6, 1), cell(3, 1), {{6, 1}, {5, 1}}, 0},
        {"walled in: the goal stays and is not found",
         {"#####", "..#D#", "#####"},
         cell(0, 1),
         cell(3, 1),
         {},
         2},
    };
    for (const Case& c : cases) {
        engine::test::Harness h;
        grid_world::build(h, c.picture);
        const NodePath path = AStar::GetPathWithoutDolls(c.from, c.to, false);
        EXPECT_EQ(text(cellsOf(path)), text(c.path)) << c.what;
        EXPECT_EQ(notFoundLogs(h), c.logs) << c.what;
    }
}

// The target is rounded to the nearest grid corner, and the four cells that meet there are the
// candidates. The free one nearest to the walker ends the cell path, and the exact point is added
// after it.
TEST_F(GridTest, ThePrecisePathEndsOnTheExactPointPastTheNearestFreeCornerCell) {
    grid_world::build(h, {
                             ".....#",
                             "......",
                             "#.....",
                             "#....#",
                             "......",
                         });
    struct Case {
        const char* what;
        Vec3 from, target;
        std::pair<int, int> goalCell;  // the last cell before the point; (-1, -1): the point alone
        int logs;
    };
    // Corner (5, 2) seen from (0.5, 0.5): (4.5, 1.5) is the square root of 17 away, the least of
    // the free ones, so cell (4, 1) is taken. From (5.5, 3.5) the cell (5, 2) is just 1 away.
    const Case cases[] = {
        // Corner (5, 2): of (5.5, 2.5), (4.5, 2.5), (4.5, 1.5), (5.5, 1.5) the nearest to the walker.
        {"corner (5, 2)", cell(0, 0), {4.6f, 2.2f, 0}, {4, 1}, 0},
        {"seen from the other side", cell(5, 3), {4.6f, 2.2f, 0}, {5, 2}, 0},
        // Halves go to the even whole number: 2.5 -> 2 and 1.5 -> 2 give corner (2, 2).
        {"halves to even", cell(0, 0), {2.5f, 1.5f, 0}, {1, 1}, 0},
        {"halves to even, upwards", cell(0, 4), {3.5f, 3.5f, 0}, {3, 4}, 0},
        // Corner (6, 1): the nearest candidate is a wall and the next lies outside the grid, which is no
        // cell; the next free one on the grid is taken.
        {"past a wall and off the grid", cell(4, 3), {5.9f, 1.2f, 0}, {5, 0}, 0},
        {"near the top edge", cell(1, 3), {0.3f, 4.6f, 0}, {0, 4}, 0},
        // All four candidates blocked: the point itself is the goal, which no search reaches.
        {"all blocked", cell(0, 0), {5.9f, 4.6f, 0}, {-1, -1}, 1},
    };
    for (const Case& c : cases) {
        const int before = notFoundLogs(h);
        const NodePath path = AStar::GetPath_PrecisePosition(c.from, c.target, false);
        ASSERT_FALSE(path.empty()) << c.what;
        EXPECT_EQ(path.back()->position, c.target) << c.what;
        if (c.goalCell.first < 0) {
            // The search finds nothing and logs it, yet the path still holds the exact point, so a
            // check for an empty path alone does not tell that the goal was out of reach.
            EXPECT_EQ(path.size(), 1u) << c.what;
        } else {
            ASSERT_GE(path.size(), 2u) << c.what;
            EXPECT_EQ(path[path.size() - 2]->position, cell(c.goalCell.first, c.goalCell.second)) << c.what;
            EXPECT_EQ(path.front()->position, c.from) << c.what;
        }
        EXPECT_EQ(notFoundLogs(h) - before, c.logs) << c.what;
    }
    EXPECT_TRUE(AStar::GetPath_PrecisePosition({-1, 2, 0}, {2.2f, 2.2f, 0}, false).empty())
        << "a walker off the grid";
}

TEST_F(GridTest, TheOpenSetYieldsLowestTotalThenLowestEstimateThenFirstPushed) {
    NodeManager* grid = grid_world::build(h, {"......"});
    auto at = [&](int c, float g, float hh) {
        Node* n = grid->nodes(c, 0);
        n->G_Cost = g;
        n->H_Cost = hh;
        return n;
    };
    NodeSort open(*grid);
    EXPECT_EQ(open.Pop(), nullptr);
    Node* a = at(0, 2, 3);  // total 5
    Node* b = at(1, 3, 2);  // total 5, nearer the goal
    Node* c = at(2, 1, 4);  // total 5, pushed after a
    Node* d = at(3, 3, 2);  // as b, pushed after it
    Node* e = at(4, 4, 4);  // total 8
    Node* f = at(5, 5, 5);  // total 10, to be lowered
    for (Node* n : {e, f, a, b, c, d}) open.Push(*n);
    EXPECT_EQ(open.Length(), 6);
    // A lowered cost moves a held node forward, but among equals it keeps its first push's place.
    f->G_Cost = 0;
    f->H_Cost = 2;
    // A second Push of a held node reports its new cost; the length stays 6, so the node is moved
    // and not doubled.
    open.Push(*f);
    EXPECT_EQ(open.Length(), 6);
    const Node copy(*a);
    EXPECT_TRUE(open.Contains(copy)) << "a copy at a held cell counts";
    std::vector<Node*> order;
    while (Node* first = open.Pop()) {
        order.push_back(first);
        EXPECT_FALSE(open.Contains(*first));
    }
    // f comes first with 0 + 2 = 2. Four nodes share total 5: b and d with estimate 2 in push
    // order, then a with 3 and c with 4, although c has the lowest G_Cost of the four. e ends with
    // 8.
    EXPECT_EQ(order, (std::vector<Node*>{f, b, d, a, c, e}));
    EXPECT_EQ(open.Length(), 0);
}
