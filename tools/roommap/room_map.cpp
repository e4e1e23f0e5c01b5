// Reading a room map and writing the template it makes; the format is described in room_map.h.
#include "tools/roommap/room_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

namespace roommap {

namespace {

using Json = nlohmann::ordered_json;

// Both numbers count from 1, so a line of 0 means unset: read() uses that to tell that no "size"
// or "map" line was met.
struct Place {
    int line = 0, column = 0;
};

// Floor, wall, dolls and void may cover cells freely and carry no name. An object or a door stands
// on one cell and a zone fills one rectangle; these three need a name and may carry JSON. check()
// enforces the shapes and room() counts on them.
enum class Kind { Floor, Wall, Dolls, Void, Object, Zone, Door };

// The layer of what stands in the way: the walls' boxes and the doors, which the guards' vision cones do not
// pass.
constexpr const char* kObstacleLayer = "Obstacle";

// What a character of the map stands for.
struct Entry {
    Kind kind = Kind::Floor;
    std::string name;
    // Empty means that room() takes the look's picture instead; a door is the exception, since
    // legendLine() insists on its one picture.
    std::vector<std::string> pictures;
    // Stays a JSON object even when the line gives none, so placed() can search and walk it
    // without testing its type.
    Json extra = Json::object();
    Place at;  // its legend line; line 0 for the built-in characters
};

// The pictures used where a legend entry names none of its own. The dolls list must not be empty,
// because room() takes a remainder by its size; both tables have two, and a "dolls" header line
// needs at least one.
struct Look {
    std::string floor, face, top;
    std::vector<std::string> dolls;
};

const std::map<std::string, Look>& looks() {
    static const std::map<std::string, Look> table = {
        {"dream",
         {"Art/Chapter1/Tiles/Floor Boards",
          "Art/Chapter1/Tiles/Wall",
          "Art/Chapter1/Tiles/Wall Top",
          {"Art/Dolls/Doll Pile 1", "Art/Dolls/Doll Pile 2"}}},
        {"real",
         {"Art/Real/Tiles/Floor Wood",
          "Art/Real/Tiles/Wall",
          "Art/Real/Tiles/Wall Top",
          {"Art/Dolls/Doll Pile 1", "Art/Dolls/Doll Pile 2"}}},
    };
    return table;
}

const std::map<std::string, Kind>& kinds() {
    static const std::map<std::string, Kind> table = {
        {"floor", Kind::Floor},   {"wall", Kind::Wall}, {"dolls", Kind::Dolls}, {"void", Kind::Void},
        {"object", Kind::Object}, {"zone", Kind::Zone}, {"door", Kind::Door},
    };
    return table;
}

// A word of a header or legend line: plain, "quoted", or the JSON object that runs to the line's end.
struct Word {
    // For JSON this is the raw text from the brace to the line's end, not yet parsed; for quoted
    // text the quotes and escaping backslashes are already gone.
    std::string text;
    int column = 0;
    bool json = false;
};

// A character as a message shows it.
std::string shown(char c) {
    // A plain char may be signed, so a byte above 127 would compare as negative and print as a
    // long hex number without this cast. A space (32) also falls to the byte form, as 'byte 0x20'.
    const auto u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127) return std::string("'") + c + "'";
    char code[16];
    std::snprintf(code, sizeof code, "byte 0x%02x", u);
    return code;
}

// A number as JSON: whole numbers without a fraction.
Json number(double v) {
    // The bound keeps the cast to an integer in range. 3.0 is written as 3, while 3.5 stays a
    // fraction.
    if (v == std::floor(v) && std::fabs(v) < 1e9) return Json(static_cast<long long>(v));
    return Json(v);
}

Json point(double x, double y) {
    return Json::array({number(x), number(y)});
}

Json sprite(const std::string& picture, int order) {
    Json fields = {{"sprite", picture}};
    if (order != 0) fields["sortingOrder"] = order;
    return Json{{"type", "SpriteRenderer"}, {"fields", fields}};
}

// The box has a size but no offset, so callers put the object that holds it at the centre of the
// area to cover.
Json box(double width, double height, bool trigger) {
    Json fields = {{"size", point(width, height)}};
    if (trigger) fields["isTrigger"] = true;
    return Json{{"type", "BoxCollider2D"}, {"fields", fields}};
}

// An axis-aligned rectangle of cells: columns [x, x + w), rows [y, y + h).
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Reads and checks a whole map in its constructor, which throws with all collected faults. An
// object that exists therefore has height_ rows of width_ cells and a legend entry for every
// cell's character, and room() indexes both without testing again. Coordinates run x to the right
// and y upwards from the bottom row.
class Map {
  public:
    // The four built-in characters go into legend_ before reading but not into declared_. A legend
    // line may thus redefine one of them, and check() does not complain when one is missing from
    // the map.
    Map(std::string file, const std::string& text) : file_(std::move(file)) {
        for (auto [c, kind] :
             {std::pair{'#', Kind::Wall}, {'.', Kind::Floor}, {'*', Kind::Dolls}, {'-', Kind::Void}})
            legend_[c].kind = kind;
        read(text);
        // check() relies on a valid size and complete legend entries, so it runs only when read()
        // found nothing wrong.
        if (errors_.empty()) check();
        if (!errors_.empty()) throw MapError(errors_);
    }

    Json room(const std::string& scene) const;

  private:
    // Only records the fault, so that one run can report many. The caller must itself return or go
    // on to the next item.
    void fail(Place at, const std::string& message) {
        errors_.push_back(file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                          message);
    }

    void read(const std::string& text);
    std::vector<Word> words(const std::string& line, size_t from, int lineNumber);
    void header(const std::vector<Word>& w, int lineNumber);
    void legendLine(const std::string& line, size_t at, int lineNumber);
    void check();

    const Entry* entry(int x, int y) const { return &legend_.at(row(y)[x]); }
    // Turns the upward y into an index of rows_, which has the top row first: with a height of 3,
    // y = 2 is rows_[0] and y = 0 is rows_[2]. It holds only once check() has matched the number
    // of rows to height_.
    const std::string& row(int y) const { return rows_[height_ - 1 - y].first; }
    Place cellPlace(int x, int y) const { return {rows_[height_ - 1 - y].second, x + 1}; }
    // Cells outside the grid are of no kind, so callers may ask about neighbours past the edge.
    bool is(int x, int y, std::initializer_list<Kind> any) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        const Kind k = entry(x, y)->kind;
        for (Kind a : any)
            if (k == a) return true;
        return false;
    }
    // The kind's cells merged into few rectangles: each as wide as it runs along its top row, then as deep as
    // that whole run goes down.
    std::vector<Rect> merged(std::initializer_list<Kind> any) const;
    Json placed(const Entry& e, double x, double y) const;

    std::string file_;
    std::vector<std::string> errors_;
    std::map<char, Entry> legend_;
    // Characters that have a legend line, unlike legend_, which also holds the built-in ones.
    std::set<char> declared_;
    int width_ = 0, height_ = 0;
    Place sizeAt, mapAt;
    // Stands when the header has no "look" line.
    Look look_ = looks().at("dream");
    std::vector<std::pair<std::string, int>> rows_;  // top row first, with its line number
};

// Goes through the text line by line, from header to optional legend to map. The map section has
// no end but the end of the text, so everything after the "map" line is rows. Faults do not stop
// the reading.
void Map::read(const std::string& text) {
    enum class Section { Header, Legend, Map } section = Section::Header;
    // Kept aside until the whole header is read, then laid over the look. Applied at once, they
    // would be lost when a "look" line follows them and replaces look_ whole.
    std::optional<std::string> floor;
    std::optional<std::vector<std::string>> wall, dolls;
    size_t start = 0;
    // The <= gives a text that ends in a newline one more, empty line: "ab\n" yields "ab" and "".
    // In the map section that extra line becomes a row, which is dropped after the loop.
    for (int number = 1; start <= text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // With Windows line ends, each map row would otherwise be one cell too wide.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Rows are taken as they are, before blank lines and comments are skipped: in the map, a
        // line that begins with "//" is cells, and an empty line between rows counts as a row.
        if (section == Section::Map) {
            rows_.emplace_back(line, number);
            continue;
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
        // When no blank follows the word, the search gives npos and the count is still huge after
        // subtracting first, so substr stops at the line's end.
        const std::string head = line.substr(first, line.find_first_of(" \t", first) - first);
        if (head == "map" || head == "legend") {
            if (line.find_first_not_of(" \t", first + head.size()) != std::string::npos)
                fail({number, static_cast<int>(first) + 1}, "\"" + head + "\" stands alone on its line");
            if (head == "map") {
                section = Section::Map;
                mapAt = {number, static_cast<int>(first) + 1};
            } else if (section == Section::Legend) {
                fail({number, static_cast<int>(first) + 1}, "a second \"legend\"");
            } else {
                section = Section::Legend;
            }
            continue;
        }
        if (section == Section::Legend) {
            legendLine(line, first, number);
            continue;
        }
        const std::vector<Word> w = words(line, first, number);
        // The line has at least one visible character, so no words means that words() has already
        // reported an unclosed quote.
        if (w.empty()) continue;
        const std::string& key = w[0].text;
        // Gives the words after the key when their number lies in the range and none is JSON.
        // Otherwise it reports the fault and returns nothing, and the caller leaves its setting
        // untouched.
        auto pictures = [&](size_t least, size_t most) {
            std::vector<std::string> out;
            if (w.size() - 1 < least || w.size() - 1 > most ||
                std::any_of(w.begin(), w.end(), [](auto& x) { return x.json; })) {
                fail({number, w[0].column}, "\"" + key + "\" takes " + std::to_string(least) +
                                                (most > least ? " to " + std::to_string(most) : "") +
                                                " pictures");
                return out;
            }
            for (size_t i = 1; i < w.size(); ++i) out.push_back(w[i].text);
            return out;
        };
        if (key == "size") {
            sizeAt = {number, w[0].column};
            // Gives 0 for anything that is not a plain number, such as a missing word or "12x",
            // and the test below refuses 0. The limit of four digits also keeps std::stoi from
            // overflowing.
            auto whole = [&](size_t i) {
                if (i >= w.size()) return 0;
                const std::string& t = w[i].text;
                if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos)
                    return 0;
                return std::stoi(t);
            };
            width_ = whole(1);
            height_ = whole(2);
            if (w.size() != 3 || width_ <= 0 || height_ <= 0) {
                fail(sizeAt, "\"size\" takes the columns and the rows, two whole numbers from 1 to 9999");
                width_ = height_ = 0;
            }
        } else if (key == "look") {
            auto it = w.size() == 2 ? looks().find(w[1].text) : looks().end();
            if (it == looks().end())
                fail({number, w[0].column}, "\"look\" takes dream or real");
            else
                look_ = it->second;
        } else if (key == "floor") {
            auto p = pictures(1, 1);
            if (!p.empty()) floor = p[0];
        } else if (key == "wall") {
            auto p = pictures(1, 2);
            if (!p.empty()) wall = p;
        } else if (key == "dolls") {
            auto p = pictures(1, 99);
            if (!p.empty()) dolls = p;
        } else {
            fail({number, w[0].column}, "unknown line \"" + key +
                                            "\": the header has size, look, floor, wall and dolls, then "
                                            "legend and map");
        }
    }
    if (floor) look_.floor = *floor;
    if (wall) {
        // A single picture replaces the face only; the top stays that of the look.
        look_.face = (*wall)[0];
        if (wall->size() > 1) look_.top = (*wall)[1];
    }
    if (dolls) look_.dolls = *dolls;
    // A file ends with its newline; empty lines after the map's last row are not rows.
    while (!rows_.empty() && rows_.back().first.empty()) rows_.pop_back();
    // sizeAt is set even by a faulty "size" line, so that fault is not followed by a second one
    // saying the line is missing.
    if (sizeAt.line == 0) fail({1, 1}, "no \"size\" line: the header must give the grid's columns and rows");
    if (mapAt.line == 0) fail({1, 1}, "no \"map\" line: the map's rows follow it, top row first");
}

// Splits the line from the given index on. A brace opens JSON only at the start of a word and
// takes the rest of the line, blanks included; elsewhere, as in a{b, it is an ordinary character.
// An unclosed quote is reported and gives no words at all.
std::vector<Word> Map::words(const std::string& line, size_t from, int lineNumber) {
    std::vector<Word> out;
    size_t i = from;
    while (true) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) break;
        Word w;
        w.column = static_cast<int>(i) + 1;
        if (line[i] == '{') {
            w.text = line.substr(i);
            w.json = true;
            out.push_back(w);
            break;
        }
        if (line[i] == '"') {
            size_t j = i + 1;
            for (; j < line.size() && line[j] != '"'; ++j) {
                // A backslash takes the next character as it stands, so \" is a quote inside the
                // text and \n is just the letter n.
                if (line[j] == '\\' && j + 1 < line.size()) ++j;
                w.text += line[j];
            }
            if (j >= line.size()) {
                fail({lineNumber, w.column}, "the quoted text has no closing \"");
                return {};
            }
            i = j + 1;
        } else {
            const size_t j = std::min(line.find_first_of(" \t", i), line.size());
            w.text = line.substr(i, j - i);
            i = j;
        }
        out.push_back(w);
    }
    return out;
}

// Reads a character, its kind, then as the kind allows a name, pictures and JSON. The entry is
// stored only at the very end, so a line with a fault leaves legend_ as it was.
void Map::legendLine(const std::string& line, size_t at, int number) {
    const char c = line[at];
    const Place here{number, static_cast<int>(at) + 1};
    if (at + 1 < line.size() && line[at + 1] != ' ' && line[at + 1] != '\t') {
        fail(here, "a legend line starts with one character and a space, then its kind");
        return;
    }
    // Recorded before the rest is checked, so a second line for the character is reported even
    // when the first one was faulty.
    if (!declared_.insert(c).second) {
        fail(here, shown(c) + " is in the legend twice");
        return;
    }
    // Starts after the character itself, which may be a quote or a brace and would otherwise be
    // read as the start of a word.
    const std::vector<Word> w = words(line, at + 1, number);
    if (w.empty() || w[0].json) {
        fail(here, shown(c) + " needs a kind: floor, wall, dolls, void, object, zone or door");
        return;
    }
    auto kind = kinds().find(w[0].text);
    if (kind == kinds().end()) {
        fail({number, w[0].column},
             "unknown kind \"" + w[0].text + "\": floor, wall, dolls, void, object, zone or door");
        return;
    }
    Entry e;
    e.kind = kind->second;
    e.at = here;
    size_t next = 1;
    const bool named = e.kind == Kind::Object || e.kind == Kind::Zone || e.kind == Kind::Door;
    if (named) {
        if (next >= w.size() || w[next].json || w[next].text.empty()) {
            fail({number, w[0].column}, "\"" + w[0].text + "\" needs a name");
            return;
        }
        e.name = w[next++].text;
    }
    const size_t leastPictures = e.kind == Kind::Door ? 1 : 0;
    // The loop below stops at this number, and any word left over ends in the "too much on the
    // line" fault. A zone followed by a picture is refused that way, as is JSON after a wall.
    const size_t mostPictures = e.kind == Kind::Door    ? 1
                                : e.kind == Kind::Floor ? 1
                                : e.kind == Kind::Wall  ? 2
                                : e.kind == Kind::Dolls ? 99
                                                        : 0;
    while (next < w.size() && !w[next].json && e.pictures.size() < mostPictures)
        e.pictures.push_back(w[next++].text);
    if (e.pictures.size() < leastPictures) {
        fail({number, w[0].column}, "\"door\" needs a name and a picture");
        return;
    }
    if (next < w.size() && w[next].json && named) {
        try {
            e.extra = Json::parse(w[next].text);
        } catch (const Json::parse_error& error) {
            // The library's message opens with its own line and column, which count within the
            // JSON text. That part is cut off and the position worked out for the map file: JSON
            // at column 10 with the error at byte 5 is reported at column 14.
            std::string message = error.what();
            const size_t colon = message.find(": ", message.find("column"));
            fail({number, w[next].column + static_cast<int>(error.byte) - 1},
                 "bad JSON: " + (colon == std::string::npos ? message : message.substr(colon + 2)));
            return;
        }
        if (!e.extra.is_object()) {
            fail({number, w[next].column}, "the JSON must be an object {...}");
            return;
        }
        // placed() copies the JSON's keys after setting these two, so a value given here would
        // override the one from the map.
        for (const char* given : {"name", "position"})
            if (e.extra.contains(given)) {
                fail({number, w[next].column},
                     std::string("the JSON must not give \"") + given + "\": the map does");
                return;
            }
        ++next;
    }
    if (next < w.size()) {
        fail({number, w[next].column}, "too much on the line for \"" + w[0].text + "\"");
        return;
    }
    // The name is known to be non-empty here, so it cannot match the built-in characters or other
    // unnamed kinds, whose names are empty.
    if (named)
        for (auto& [other, o] : legend_)
            if (o.name == e.name && declared_.count(other)) {
                fail({number, w[1].column}, "the name \"" + e.name + "\" is taken by " + shown(other) +
                                                " (line " + std::to_string(o.at.line) + ")");
                return;
            }
    legend_[c] = std::move(e);
}

// Checks in three steps, each of which needs the one before: the number of rows, then their
// widths, then the cells. It stops after a failed step, because row() and cellPlace() would index
// wrongly.
void Map::check() {
    if (static_cast<int>(rows_.size()) != height_) {
        fail(mapAt, "the map has " + std::to_string(rows_.size()) + " rows, the size says " +
                        std::to_string(height_));
        return;
    }
    // Width is counted in bytes, so a character that takes several bytes in UTF-8 counts as
    // several cells. The column reported is where the row first departs from the size: for a width
    // of 10, a row of 8 gives column 9 and a row of 12 gives column 11.
    for (auto& [text, line] : rows_)
        if (static_cast<int>(text.size()) != width_)
            fail({line, std::min(static_cast<int>(text.size()), width_) + 1},
                 "the row is " + std::to_string(text.size()) + " cells wide, the size says " +
                     std::to_string(width_));
    if (!errors_.empty()) return;
    std::map<char, Place> single;  // where each one-cell letter was met first
    std::map<char, std::vector<std::pair<int, int>>> zones;
    std::set<char> used;
    // From the top row down and left to right, as the file is read, so the place kept for a
    // one-cell character is its first in the file and later ones are the faults.
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            const char c = row(y)[x];
            auto it = legend_.find(c);
            if (it == legend_.end()) {
                fail(cellPlace(x, y),
                     "unknown character " + shown(c) + ": not one of # . * - nor in the legend");
                continue;
            }
            used.insert(c);
            const Entry& e = it->second;
            if (e.kind == Kind::Object || e.kind == Kind::Door) {
                auto [first, fresh] = single.emplace(c, cellPlace(x, y));
                if (!fresh)
                    fail(cellPlace(x, y), shown(c) + " is the " + (e.kind == Kind::Door ? "door" : "object") +
                                              " \"" + e.name +
                                              "\" and stands on one cell only; it is at line " +
                                              std::to_string(first->second.line) + ", column " +
                                              std::to_string(first->second.column) + " already");
            } else if (e.kind == Kind::Zone) {
                zones[c].emplace_back(x, y);
            }
        }
    for (auto& [c, cells] : zones) {
        // Starts inside out, so the first cell sets all four bounds.
        int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
        for (auto [x, y] : cells) {
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        // Each cell was listed once, so the zone fills its bounding box exactly when the counts
        // agree. Five cells in a box of 3 by 2 leave one out of six, and the loops below look for
        // it.
        if (static_cast<int>(cells.size()) == (x1 - x0 + 1) * (y1 - y0 + 1)) continue;
        for (int y = y1; y >= y0; --y)
            for (int x = x0; x <= x1; ++x)
                if (row(y)[x] != c) {
                    fail(cellPlace(x, y), "the zone " + shown(c) + " (\"" + legend_.at(c).name +
                                              "\") must fill a rectangle, and this cell inside it is " +
                                              shown(row(y)[x]));
                    // Ends the outer loop too, so a zone is reported once, at its first foreign
                    // cell.
                    y = y0 - 1;
                    break;
                }
    }
    // The entry is there for each declared character, since a legend line that failed would have
    // kept check() from running. Together with the one-cell rule, this makes every declared object
    // and door appear exactly once.
    for (char c : declared_)
        if (!used.count(c)) fail(legend_.at(c).at, shown(c) + " is in the legend but not on the map");
}

// Takes the first free cell from the top left, runs right, then goes down while the full width is
// free, and marks what it covered, so the rectangles never overlap. With "##." over "###" it gives
// one of 2 by 2 and one of 1 by 1 for the last cell. The result covers all matching cells but need
// not be the fewest possible rectangles.
std::vector<Rect> Map::merged(std::initializer_list<Kind> any) const {
    std::vector<char> taken(static_cast<size_t>(width_) * height_, 0);
    auto free = [&](int x, int y) { return is(x, y, any) && !taken[static_cast<size_t>(y) * width_ + x]; };
    std::vector<Rect> out;
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            if (!free(x, y)) continue;
            int w = 1;
            while (free(x + w, y)) ++w;
            int h = 1;
            // Tests only the columns of the top run: where the row below is wider, its other cells
            // are left for later rectangles.
            auto rowFree = [&](int r) {
                for (int i = 0; i < w; ++i)
                    if (!free(x + i, r)) return false;
                return true;
            };
            while (y - h >= 0 && rowFree(y - h)) ++h;
            // y is the rectangle's top row and h counts downwards, so its lowest row is y - h + 1.
            for (int r = y - h + 1; r <= y; ++r)
                for (int i = 0; i < w; ++i) taken[static_cast<size_t>(r) * width_ + x + i] = 1;
            out.push_back({x, y - h + 1, w, h});
        }
    return out;
}

// A named object of the legend at (x, y): its name and position first, then what its JSON gives.
Json Map::placed(const Entry& e, double x, double y) const {
    // The JSON type keeps keys in the order they are added, so a template key is put in first,
    // ahead of the name and position, and skipped in the loop below.
    Json o = e.extra.contains("template") ? Json{{"template", e.extra["template"]}} : Json::object();
    o["name"] = e.name;
    o["position"] = point(x, y);
    for (auto& [key, value] : e.extra.items())
        if (key != "template") o[key] = value;
    return o;
}

// Goes over the cells once to collect pictures and named objects, one cell being one unit, then
// adds the boxes from merged() so that long walls need few of them. It relies on check() for the
// shapes of doors, objects and zones.
Json Map::room(const std::string& scene) const {
    Json floor = Json::array(), walls = Json::array(), dolls = Json::array(), named = Json::array();
    // Characters whose door, object or zone is already made; without it a zone would be made again
    // for each of its cells.
    std::set<char> done;
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            const char c = row(y)[x];
            const Entry& e = *entry(x, y);
            const double cx = x + 0.5, cy = y + 0.5;
            switch (e.kind) {
                case Kind::Wall: {
                    // A wall shows its top when a wall or a door is directly below, and its face
                    // otherwise, which includes the bottom row because is() answers false outside
                    // the grid. For the cell (3, 4) the top goes to (3.5, 5) and the face to (3.5,
                    // 4).
                    if (is(x, y - 1, {Kind::Wall, Kind::Door}))
                        walls.push_back(
                            {{"name", "Wall Top"},
                             {"position", point(cx, y + 1)},
                             {"components", {sprite(e.pictures.size() > 1 ? e.pictures[1] : look_.top, 5)}}});
                    else
                        walls.push_back(
                            {{"name", "Wall"},
                             {"position", point(cx, y)},
                             {"components", {sprite(e.pictures.empty() ? look_.face : e.pictures[0], 5)}}});
                    break;
                }
                // Draws nothing, not even floor, but still blocks: void cells go into the wall
                // boxes below.
                case Kind::Void:
                    break;
                case Kind::Door: {
                    if (!done.insert(c).second) break;
                    Json o = placed(e, cx, cy);
                    // A layer given in the door's JSON wins.
                    if (!o.contains("layer")) o["layer"] = kObstacleLayer;
                    // Appends to the components of the JSON, or starts the list when it gave none.
                    // If the JSON gave something other than a list, the library throws and
                    // makeRoom() reports it.
                    o["components"].push_back(box(1, 1, false));
                    // The door is at the cell's centre, y + 0.5, so -0.5 brings the picture to y,
                    // the height used for a wall's face.
                    o["children"].push_back({{"name", "Picture"},
                                             {"position", point(0, -0.5)},
                                             {"components", {sprite(e.pictures[0], 5)}}});
                    named.push_back(std::move(o));
                    break;
                }
                // Floor, dolls, objects and zones all get a floor tile. Only a floor entry's
                // picture replaces it, since the pictures of a dolls entry are for the piles.
                default: {
                    floor.push_back(
                        {{"name", "Floor"},
                         {"position", point(cx, cy)},
                         {"components",
                          {sprite(e.kind == Kind::Floor && !e.pictures.empty() ? e.pictures[0] : look_.floor,
                                  0)}}});
                    if (e.kind == Kind::Dolls) {
                        const auto& pictures = e.pictures.empty() ? look_.dolls : e.pictures;
                        // The sum of the coordinates picks the picture, so neighbours differ when
                        // there are two or more and the same map gives the same room each time.
                        // With two pictures, the cell (2, 3) takes 5 % 2 = 1, the second.
                        dolls.push_back({{"name", "Doll Pile"},
                                         {"position", point(cx, y + 0.2)},
                                         {"components", {sprite(pictures[(x + y) % pictures.size()], 6)}}});
                    }
                    if (e.kind == Kind::Object && done.insert(c).second) named.push_back(placed(e, cx, cy));
                    if (e.kind == Kind::Zone && done.insert(c).second) {
                        // The scan meets a zone at its top left cell, so counting right and down
                        // gives its full size. From (2, 5) with w = 3 and h = 2, it spans 2 to 5
                        // across and 4 to 6 upwards, and its centre is (3.5, 5).
                        int w = 0, h = 0;
                        while (x + w < width_ && row(y)[x + w] == c) ++w;
                        while (y - h >= 0 && row(y - h)[x] == c) ++h;
                        Json o = placed(e, x + w / 2.0, y + 1 - h / 2.0);
                        o["components"].push_back(box(w, h, true));
                        named.push_back(std::move(o));
                    }
                }
            }
        }
    // Walls and voids are merged together, so a box can run across both. Doors are left out
    // because each brings its own box.
    for (const Rect& r : merged({Kind::Wall, Kind::Void}))
        walls.push_back({{"name", "Wall Box"},
                         {"layer", kObstacleLayer},
                         {"position", point(r.x + r.w / 2.0, r.y + r.h / 2.0)},
                         {"components", {box(r.w, r.h, false)}}});
    for (const Rect& r : merged({Kind::Dolls}))
        dolls.push_back({{"name", "Dolls Box"},
                         {"tag", "Dolls"},
                         {"position", point(r.x + r.w / 2.0, r.y + r.h / 2.0)},
                         {"components", {box(r.w, r.h, true)}}});
    Json children = Json::array();
    // The floor group is written even when empty, while the walls and doll piles are left out if
    // there are none.
    children.push_back({{"name", "Floor"}, {"children", floor}});
    if (!walls.empty()) children.push_back({{"name", "Walls"}, {"children", walls}});
    if (!dolls.empty()) children.push_back({{"name", "Doll Piles"}, {"children", dolls}});
    for (auto& o : named) children.push_back(o);
    // The grid has the map's own columns and rows, and its cell size of 1 matches the one unit per
    // cell used for the positions above.
    children.push_back(
        {{"name", "Grid"},
         {"components",
          {{{"type", "NodeManager"},
            {"fields", {{"numOfColumns", width_}, {"numOfRows", height_}, {"gridCellSize", 1}}}}}}});
    return Json{{"name", "Room " + scene}, {"children", children}};
}

// JSON on one line, with a space after each separator as the hand-written files have it.
void inlineJson(const Json& j, std::string& out) {
    // Empty objects and arrays fall through to dump() and come out as {} and [], without the inner
    // spaces.
    if (j.is_object() && !j.empty()) {
        out += "{ ";
        bool first = true;
        for (auto& [key, value] : j.items()) {
            if (!first) out += ", ";
            first = false;
            // Dumping the key as a JSON string adds the quotes and escapes it.
            out += Json(key).dump() + ": ";
            inlineJson(value, out);
        }
        out += " }";
    } else if (j.is_array() && !j.empty()) {
        out += "[";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            inlineJson(j[i], out);
        }
        out += "]";
    } else {
        out += j.dump();
    }
}

// An object on one line, unless it has children: then each child on lines of its own.
void objectJson(const Json& j, int indent, std::string& out) {
    const std::string pad(indent, ' ');
    auto children = j.find("children");
    if (children == j.end() || children->empty()) {
        out += pad;
        inlineJson(j, out);
        return;
    }
    out += pad + "{ ";
    for (auto& [key, value] : j.items()) {
        if (key == "children") continue;
        out += Json(key).dump() + ": ";
        inlineJson(value, out);
        out += ", ";
    }
    out += "\"children\": [\n";
    for (size_t i = 0; i < children->size(); ++i) {
        objectJson((*children)[i], indent + 2, out);
        out += i + 1 < children->size() ? ",\n" : "\n";
    }
    out += pad + "] }";
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace

// All faults go into one message, a line for each, so printing what() shows the whole list.
MapError::MapError(const std::vector<std::string>& lines) : std::runtime_error(joined(lines)) {}

// roommap --all deletes a leftover room only if its first line equals this text for its scene.
// After a change of wording, leftovers with the old line would no longer be recognised and would
// stay.
std::string generatedMark(const std::string& scene) {
    return "// Made by tools/roommap from data/rooms/" + scene +
           ".room: change the map and run roommap --all data, never this file.";
}

// Map's constructor throws MapError for faults in the map itself, before any text is made. The
// file name serves only for messages, while the scene goes into the first line and the room's
// name.
std::string makeRoom(const std::string& file, const std::string& scene, const std::string& text) {
    const Map map(file, text);
    std::string out = generatedMark(scene) + "\n";
    // Legend JSON can parse well and still fail here, for instance when a door's "components" is a
    // number and cannot be appended to. Callers then still have only MapError to catch, though
    // this message carries no line or column.
    try {
        objectJson(map.room(scene), 0, out);
    } catch (const Json::exception& e) {
        throw MapError({file + ": " + e.what()});
    }
    return out + "\n";
}

}  // namespace roommap
