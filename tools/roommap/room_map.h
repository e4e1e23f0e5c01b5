// Room maps: a room's walk grid written as text, one character a cell, and the scene part made from it.
//
// A map file, data/rooms/<Scene>.room, makes the template "Room <Scene>" (data/templates/Room <Scene>.json)
// that the hand-written scene instantiates: { "template": "Room <Scene>", "id": "room" }. The scene keeps its
// scripts, camera and player; the template holds the floor and wall tiles, the wall colliders, the doll
// piles, the named objects and zones and the grid's NodeManager. Lines starting with // are comments.
//
//   // A class room: its door and two windows at the top, mats, a doll pile, an exit on the right.
//   // The grid's columns and rows (required; the map must match them).
//   size 12 5
//   // The tiles: dream (chapter 1's kindergarten, the default) or real (home, school, street).
//   look dream
//   // Optional: other pictures than the look's for the floor, a wall's face and top, and the doll piles
//   // (taken in turn).
//   floor "Art/Chapter1/Tiles/Floor Corridor"
//   wall "Art/Chapter1/Tiles/Wall Corridor" "Art/Chapter1/Tiles/Wall Top"
//   dolls "Art/Dolls/Doll Pile 1" "Art/Dolls/Doll Pile 2"
//
//   legend
//   P object "Player Start"
//   E zone "Exit" {"tag": "Finish"}
//   D door "Class Door" "Art/Chapter1/Tiles/Door Class" {"id": "door"}
//   w wall "Art/Chapter1/Tiles/Wall Window"
//   m floor "Art/Chapter1/Tiles/Floor Mat"
//
//   map
//   ##w##D##w###
//   #.mm.......#
//   #..P....**.#
//   #.......**EE
//   ############
//
// The map comes last: its rows, top row first, each exactly as wide as the size says, as many as it says. The
// cell of column x and row y (counted from the bottom row, 0) spans [x, x + 1) x [y, y + 1): the grid's lower
// left corner is the scene's origin, y points up, a cell is one unit (100 pixels of art), and the cell's
// centre is (x + 0.5, y + 0.5) exactly.
//
// Characters that need no legend line (a legend line may give them another meaning):
//   #  wall: a wall tile (its face where the cell below is no wall or door, its top elsewhere) and a collider
//   .  floor: a floor tile, walkable
//   *  doll pile: floor with a pile of dolls on it, walkable, slower and hiding (a trigger tagged "Dolls")
//   -  void: outside the room: nothing drawn, and a collider so that no walk leads there
// Legend lines: a character (any but a space; letters and digits only through the legend) and its kind:
//   C floor [PICTURE]              a floor of another tile
//   C wall [FACE [TOP]]            a wall of other pictures
//   C dolls [PICTURE ...]          doll piles of other pictures
//   C void
//   C object NAME [JSON]           one cell: an object named NAME at the cell's centre, on floor; without
//                                  JSON an empty marker (a walk target, a spawn point)
//   C zone NAME [JSON]             the cells of C, which must fill one rectangle, on floor: an object NAME at
//                                  the rectangle's centre with a trigger box covering it
//   C door NAME PICTURE [JSON]     one cell in a wall line: an object NAME at the cell's centre with a solid
//                                  one-cell box (an obstacle, and pressable), its picture in the child
//                                  "Picture" standing on the cell's bottom edge (an animator on the door
//                                  animates it through the path "Picture")
// JSON, the rest of the line, is an object as in a scene file without "name" and "position" (the map gives
// them): "template" with "overrides", "id", "tag", "components", "children", ... Inside the room a reference
// {"$ref": "player"} reaches the scene's own ids; the scene reaches an id "door" of the room as "room/door".
// Names of objects, zones and doors are unique, and every legend character is used on the map.
//
// Drawing: floor tiles at the cell centres (order 0); a wall face (pivot at its bottom) on the cell's bottom
// edge, a wall top one cell above the centre (order 5); doll piles 0.3 below the centre like a figure's feet
// (order 6). Colliders: the wall and void cells merged into few boxes ("Wall Box", on the layer "Obstacle",
// as are the doors unless their JSON gives a layer); the doll piles into few trigger boxes ("Dolls Box").
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace roommap {

// A fault of a map file: every line of what() reads "file:line:column: message".
class MapError : public std::runtime_error {
  public:
    explicit MapError(const std::vector<std::string>& lines);
};

// The template a map makes, as the text of its file; throws MapError. `file` is the map's path as shown in
// messages, `scene` the scene's name (the map's file name without ".room"), `text` the map file's content.
std::string makeRoom(const std::string& file, const std::string& scene, const std::string& text);

// The first line of every file makeRoom writes: how the file was made and how to make it again.
std::string generatedMark(const std::string& scene);

}  // namespace roommap
