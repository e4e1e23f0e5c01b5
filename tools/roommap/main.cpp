// roommap: makes each room's scene part from its text map (the format is described in room_map.h and in
// data/rooms/README.md).
//   roommap --all DATA [--out DIR]   every DATA/rooms/<Scene>.room into DIR/templates/Room <Scene>.json (DIR
//                                    is DATA unless given), and removes the rooms made before whose map is
//                                    gone
//   roommap MAP OUT                  one map into one file
// A bad map prints each fault as file:line:column: message, writes nothing for that map and exits 1; bad
// arguments exit 2.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/roommap/room_map.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: roommap --all DATA [--out DIR]   make every DATA/rooms/<Scene>.room into\n"
    "                                        DIR/templates/Room <Scene>.json (DIR: DATA unless given)\n"
    "       roommap MAP OUT                  make one map into one file\n";

bool slurp(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// Writes the file unless it already holds the text; false when it cannot be written.
bool store(const fs::path& file, const std::string& text) {
    std::string old;
    if (slurp(file, old) && old == text) return true;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// Makes one map into one file; false (with the faults printed) when it cannot.
bool make(const fs::path& map, const fs::path& out) {
    std::string text;
    if (!slurp(map, text)) {
        std::fprintf(stderr, "roommap: cannot read %s\n", map.c_str());
        return false;
    }
    try {
        const std::string room = roommap::makeRoom(map.string(), map.stem().string(), text);
        if (!store(out, room)) {
            std::fprintf(stderr, "roommap: cannot write %s\n", out.c_str());
            return false;
        }
        return true;
    } catch (const roommap::MapError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

int all(const fs::path& data, const fs::path& out) {
    const fs::path rooms = data / "rooms", templates = out / "templates";
    std::error_code ec;
    if (!fs::is_directory(rooms, ec)) {
        std::fprintf(stderr, "roommap: no folder %s\n", rooms.c_str());
        return 1;
    }
    fs::create_directories(templates, ec);
    std::vector<fs::path> maps;
    for (auto& entry : fs::directory_iterator(rooms))
        if (entry.path().extension() == ".room") maps.push_back(entry.path());
    std::sort(maps.begin(), maps.end());
    bool good = true;
    std::vector<std::string> made;
    for (const fs::path& map : maps) {
        const std::string name = "Room " + map.stem().string() + ".json";
        made.push_back(name);
        good = make(map, templates / name) && good;
    }
    // A room made before from a map that is gone: its first line says so.
    for (auto& entry : fs::directory_iterator(templates)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Room ", 0) != 0 || std::find(made.begin(), made.end(), name) != made.end()) continue;
        const std::string scene = name.substr(5, name.size() - 5 - entry.path().extension().string().size());
        std::string text;
        if (slurp(entry.path(), text) && text.rfind(roommap::generatedMark(scene) + "\n", 0) == 0)
            fs::remove(entry.path(), ec);
    }
    return good ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!args.empty() && args[0] == "--all") {
        if (args.size() == 2) return all(args[1], args[1]);
        if (args.size() == 4 && args[2] == "--out") return all(args[1], args[3]);
    } else if (args.size() == 2 && args[0].rfind("--", 0) != 0) {
        return make(args[0], args[1]) ? 0 : 1;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
