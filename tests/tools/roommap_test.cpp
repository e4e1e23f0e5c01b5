// The room tool, run as a process: every committed room matches its map, a map's cells become exact
// positions, merged colliders, piles, zones and doors, and a bad map is named by file, line and column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/folders.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test_support::quote;
using test_support::slurp;

test_support::Ran roommap(const std::string& args, const fs::path& dir) {
    return test_support::run(quote(ROOMMAP_PATH) + " " + args, dir);
}

// The room a map makes, read back; the test fails when the tool does.
Json make(const fs::path& dir, const std::string& map) {
    std::ofstream(dir / "Test Room.room") << map;
    const auto ran =
        roommap(quote((dir / "Test Room.room").string()) + " " + quote((dir / "out.json").string()), dir);
    EXPECT_EQ(ran.status, 0) << ran.err;
    return Json::parse(slurp(dir / "out.json"), nullptr, false, true);
}

const Json* child(const Json& o, const std::string& name) {
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

std::vector<Json> named(const Json& group, const std::string& name) {
    std::vector<Json> out;
    for (const Json& c : group["children"])
        if (c["name"] == name) out.push_back(c);
    return out;
}

}  // namespace

TEST(Roommap, EveryCommittedRoomIsWhatItsMapMakesNow) {
    const fs::path data = TESSALOOM_DATA_DIR, dir = support::scratchFolder();
    const auto ran = roommap("--all " + quote(data.string()) + " --out " + quote(dir.string()), dir);
    ASSERT_EQ(ran.status, 0) << ran.err;
    int rooms = 0;
    for (auto& map : fs::directory_iterator(data / "rooms")) {
        if (map.path().extension() != ".room") continue;
        ++rooms;
        const std::string name = "Room " + map.path().stem().string() + ".json";
        const std::string committed = slurp(data / "templates" / name);
        EXPECT_FALSE(committed.empty()) << "data/templates/" << name << " is missing";
        EXPECT_TRUE(committed == slurp(dir / "templates" / name))
            << "data/templates/" << name << " is out of date with data/rooms/"
            << map.path().filename().string() << ": run build/debug/tools/roommap/roommap --all data";
    }
    EXPECT_GT(rooms, 0);
    // And no room is left over from a map that is gone.
    for (auto& t : fs::directory_iterator(data / "templates")) {
        const std::string name = t.path().filename().string();
        if (slurp(t.path()).rfind("// Made by tools/roommap", 0) == 0) {
            EXPECT_TRUE(fs::exists(dir / "templates" / name)) << "data/templates/" << name << " has no map";
        }
    }
}

TEST(Roommap, CellsBecomeExactPositionsMergedCollidersPilesZonesAndDoors) {
    const fs::path dir = support::scratchFolder();
    const Json room = make(dir, R"(// a small room
size 6 5
look real
legend
D door "Door" "Art/Real/Tiles/Door" {"id": "door", "components": [{"type": "AudioSource"}]}
K object "Key Spot" {"template": "Television", "overrides": []}
S object "Start"
E zone "Exit"
m floor "Art/Real/Tiles/Floor Linoleum"
map
##D###
#K..EE
#.m.EE
#**.S-
######
)");
    ASSERT_TRUE(room.is_object());
    EXPECT_EQ(room["name"], "Room Test Room");
    // Named objects on their cells' centres, as exact numbers; the JSON's own keys kept.
    const Json* start = child(room, "Start");
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["position"], Json::parse("[4.5, 1.5]"));
    const Json* key = child(room, "Key Spot");
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)["template"], "Television");
    EXPECT_EQ((*key)["position"], Json::parse("[1.5, 3.5]"));
    // The zone: one trigger box over its rectangle, centred on it.
    const Json* exit = child(room, "Exit");
    ASSERT_TRUE(exit);
    EXPECT_EQ((*exit)["position"], Json::parse("[5, 3]"));
    EXPECT_EQ((*exit)["components"].back(),
              Json::parse(R"({"type": "BoxCollider2D", "fields": {"size": [2, 2], "isTrigger": true}})"));
    // The door: its cell's centre, a solid box, its own components first, the picture on the floor line.
    const Json* door = child(room, "Door");
    ASSERT_TRUE(door);
    EXPECT_EQ((*door)["id"], "door");
    EXPECT_EQ((*door)["layer"], "Obstacle");  // it stops a guard's sight as the walls do
    EXPECT_EQ((*door)["position"], Json::parse("[2.5, 4.5]"));
    ASSERT_EQ((*door)["components"].size(), 2u);
    EXPECT_EQ((*door)["components"][0]["type"], "AudioSource");
    EXPECT_EQ((*door)["components"][1],
              Json::parse(R"({"type": "BoxCollider2D", "fields": {"size": [1, 1]}})"));
    EXPECT_EQ((*door)["children"][0]["position"], Json::parse("[0, -0.5]"));
    EXPECT_EQ((*door)["children"][0]["components"][0]["fields"]["sprite"], "Art/Real/Tiles/Door");
    // Walls and the void cell: solid boxes, merged; together they cover exactly those cells.
    const Json* walls = child(room, "Walls");
    ASSERT_TRUE(walls);
    const auto boxes = named(*walls, "Wall Box");
    EXPECT_LE(boxes.size(), 5u);
    int covered = 0;
    for (const Json& b : boxes) {
        const Json& size = b["components"][0]["fields"]["size"];
        covered += size[0].get<int>() * size[1].get<int>();
        EXPECT_FALSE(b["components"][0]["fields"].contains("isTrigger"));
        EXPECT_EQ(b["layer"], "Obstacle");
    }
    EXPECT_EQ(covered, 5 + 3 + 6 + 1);
    // Faces where the cell below is floor, tops above a wall or the door; the real look's pictures.
    int faces = 0, tops = 0;
    for (const Json& w : (*walls)["children"]) {
        faces += w["name"] == "Wall";
        tops += w["name"] == "Wall Top";
        if (w["name"] == "Wall") {
            EXPECT_EQ(w["components"][0]["fields"]["sprite"], "Art/Real/Tiles/Wall");
        }
    }
    EXPECT_EQ(faces, 6 + 4);  // the bottom row's six, and the four of the top row above floor
    EXPECT_EQ(tops, 4);       // the left wall's four cells above a wall
    // Floor under every walkable cell and none under walls, the door or the void; the legend's own floor.
    const Json* floor = child(room, "Floor");
    ASSERT_TRUE(floor);
    EXPECT_EQ((*floor)["children"].size(), 14u);
    int linoleum = 0;
    for (const Json& f : (*floor)["children"])
        if (f["components"][0]["fields"]["sprite"] == "Art/Real/Tiles/Floor Linoleum") {
            ++linoleum;
            EXPECT_EQ(f["position"], Json::parse("[2.5, 2.5]"));
        }
    EXPECT_EQ(linoleum, 1);
    // Doll piles: a picture per cell, one trigger box tagged for the grid.
    const Json* dolls = child(room, "Doll Piles");
    ASSERT_TRUE(dolls);
    EXPECT_EQ(named(*dolls, "Doll Pile").size(), 2u);
    const auto dollBoxes = named(*dolls, "Dolls Box");
    ASSERT_EQ(dollBoxes.size(), 1u);
    EXPECT_EQ(dollBoxes[0]["tag"], "Dolls");
    EXPECT_EQ(dollBoxes[0]["position"], Json::parse("[2, 1.5]"));
    // The grid as large as the map.
    const Json* grid = child(room, "Grid");
    ASSERT_TRUE(grid);
    EXPECT_EQ((*grid)["components"][0]["fields"],
              Json::parse(R"({"numOfColumns": 6, "numOfRows": 5, "gridCellSize": 1})"));
}

TEST(Roommap, ABadMapIsNamedWithItsLineAndColumnAndWritesNothing) {
    struct Case {
        const char* what;
        const char* map;
        const char* message;
    };
    const Case cases[] = {
        {"an unknown character", "size 3 2\nmap\n...\n.Q.\n",
         "Test Room.room:4:2: unknown character 'Q': not one of # . * - nor in the legend"},
        {"a ragged row", "size 3 2\nmap\n...\n..\n",
         "Test Room.room:4:3: the row is 2 cells wide, the size says 3"},
        {"too few rows", "size 3 3\nmap\n...\n...\n",
         "Test Room.room:2:1: the map has 2 rows, the size says 3"},
        {"an object twice", "size 3 2\nlegend\nK object \"Key\"\nmap\nK..\n..K\n",
         "Test Room.room:6:3: 'K' is the object \"Key\" and stands on one cell only; it is at line 5, column "
         "1 "
         "already"},
        {"a zone that is no rectangle", "size 3 2\nlegend\nE zone \"Exit\"\nmap\nEE.\n.E.\n",
         "Test Room.room:6:1: the zone 'E' (\"Exit\") must fill a rectangle, and this cell inside it is '.'"},
        {"a name twice", "size 2 1\nlegend\nA object \"Spot\"\nB object \"Spot\"\nmap\nAB\n",
         "Test Room.room:4:10: the name \"Spot\" is taken by 'A' (line 3)"},
        {"an unused legend line", "size 2 1\nlegend\nA object \"Spot\"\nmap\n..\n",
         "Test Room.room:3:1: 'A' is in the legend but not on the map"},
        {"bad JSON", "size 1 1\nlegend\nA object \"Spot\" {\"id\" \"a\"}\nmap\nA\n",
         "Test Room.room:3:25: bad JSON: syntax error while parsing object separator"},
        {"JSON that gives the position",
         "size 1 1\nlegend\nA object \"Spot\" {\"position\": [1, 1]}\nmap\nA\n",
         "Test Room.room:3:17: the JSON must not give \"position\": the map does"},
        {"an unknown kind", "size 1 1\nlegend\nA chair\nmap\nA\n",
         "Test Room.room:3:3: unknown kind \"chair\""},
        {"no size", "map\n.\n", "Test Room.room:1:1: no \"size\" line"},
    };
    const fs::path dir = support::scratchFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "Test Room.room") << c.map;
        fs::remove(dir / "out.json");
        const auto ran =
            roommap(quote((dir / "Test Room.room").string()) + " " + quote((dir / "out.json").string()), dir);
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
        EXPECT_FALSE(fs::exists(dir / "out.json"));
    }
}

TEST(Roommap, AllReportsEveryBadMapAndRemovesRoomsWhoseMapIsGone) {
    const fs::path dir = support::scratchFolder();
    fs::create_directories(dir / "rooms");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "rooms" / "Good.room") << "size 1 1\nmap\n.\n";
    std::ofstream(dir / "rooms" / "Bad.room") << "size 1 1\nmap\n?\n";
    std::ofstream(dir / "templates" / "Room Gone.json")
        << "// Made by tools/roommap from data/rooms/Gone.room: change "
           "the map and run roommap --all data, never this file.\n{}\n";
    std::ofstream(dir / "templates" / "Room Hand.json") << "// A room template written by hand.\n{}\n";
    const auto ran = roommap("--all " + quote(dir.string()), dir);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("Bad.room:3:1: unknown character '?'"), std::string::npos) << ran.err;
    EXPECT_TRUE(fs::exists(dir / "templates" / "Room Good.json"));
    EXPECT_FALSE(fs::exists(dir / "templates" / "Room Bad.json"));
    EXPECT_FALSE(fs::exists(dir / "templates" / "Room Gone.json"));
    EXPECT_TRUE(fs::exists(dir / "templates" / "Room Hand.json"));
}
