// includecheck ROOT --engine MODULE:USES... --game AREA:USES...
//
// Reads every source under ROOT's engine/, game/ and tests/ folders and checks each #include "..." against
// the two tables (USES is a comma-separated list of what the module or area may include, and what those may
// include, and so on):
//   - a file of engine/<module>/ includes engine/<other>/ only where the table allows it, and never game/;
//   - a file of game/<area>/ (or its tests in tests/game/<area>/) includes game/<other>/ only where allowed;
//   - tests/engine/ includes no game header;
//   - inside one area, the folders do not include each other in a cycle.
// Every module and area folder must be in its table. Prints one line per fault ("file:line: ...") and exits
// 1 when there is any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::set<std::string>>;  // name -> what it may include, transitively

struct Include {
    std::string file;  // relative to the root
    int line;
    std::string target;  // as written, e.g. "game/foundation/save/data_manager.h"
};

int faults = 0;

void fault(const Include& inc, const std::string& what) {
    std::printf("%s:%d: includes \"%s\": %s\n", inc.file.c_str(), inc.line, inc.target.c_str(), what.c_str());
    ++faults;
}

std::vector<std::string> split(std::string_view text, char by) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(by, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The closure of each entry's uses; an entry naming an unknown one is reported.
Table closure(const std::vector<std::string>& entries, const char* kind) {
    std::map<std::string, std::vector<std::string>> direct;
    for (const auto& entry : entries) {
        size_t colon = entry.find(':');
        std::string name = entry.substr(0, colon);
        direct[name] =
            colon == std::string::npos ? std::vector<std::string>{} : split(entry.substr(colon + 1), ',');
    }
    Table out;
    for (const auto& [name, uses] : direct) {
        std::set<std::string>& reach = out[name];
        std::vector<std::string> todo = uses;
        while (!todo.empty()) {
            std::string next = todo.back();
            todo.pop_back();
            if (!direct.count(next)) {
                std::printf("the %s table: \"%s\" uses \"%s\", which is not in the table\n", kind,
                            name.c_str(), next.c_str());
                ++faults;
                continue;
            }
            if (reach.insert(next).second)
                for (const auto& u : direct[next]) todo.push_back(u);
        }
    }
    return out;
}

std::vector<Include> includesOf(const fs::path& root, const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    const std::string rel = fs::relative(file, root).generic_string();
    while (std::getline(in, text)) {
        ++line;
        size_t p = text.find_first_not_of(" \t");
        if (p == std::string::npos || text.compare(p, 8, "#include") != 0) continue;
        size_t open = text.find('"', p);
        size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) continue;
        out.push_back({rel, line, text.substr(open + 1, close - open - 1)});
    }
    return out;
}

// The part of a path after a prefix ("game/foundation/save/x.h" after "game/" is "foundation/save/x.h").
std::vector<std::string> partsAfter(const std::string& path, std::string_view prefix) {
    if (path.compare(0, prefix.size(), prefix) != 0) return {};
    return split(std::string_view(path).substr(prefix.size()), '/');
}

void walk(const fs::path& folder, const std::function<void(const fs::path&)>& visit) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        const auto ext = it->path().extension();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) visit(it->path());
    }
}

// A module or area folder's name must be in its table.
bool known(const Table& table, const std::string& name, const Include& where, const char* kind) {
    if (table.count(name)) return true;
    std::printf("%s: the %s folder \"%s\" is not in the build's %s table\n", where.file.c_str(), kind,
                name.c_str(), kind);
    ++faults;
    return false;
}

// Folder cycles inside one area: edges between its folders, then a depth-first search.
void checkFolderCycles(const std::map<std::string, std::map<std::string, std::set<std::string>>>& edges) {
    for (const auto& [area, graph] : edges) {
        std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
        std::vector<std::string> path;
        std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
            state[folder] = 1;
            path.push_back(folder);
            if (auto it = graph.find(folder); it != graph.end())
                for (const auto& next : it->second) {
                    if (state[next] == 1) {
                        std::string cycle;
                        for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p)
                            cycle += "game/" + area + "/" + *p + " -> ";
                        std::printf("a cycle of folders: %sgame/%s/%s\n", cycle.c_str(), area.c_str(),
                                    next.c_str());
                        ++faults;
                        return true;
                    }
                    if (state[next] == 0 && visit(next)) return true;
                }
            path.pop_back();
            state[folder] = 2;
            return false;
        };
        for (const auto& [folder, _] : graph)
            if (state[folder] == 0 && visit(folder)) break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: includecheck ROOT --engine MODULE:USES... --game AREA:USES...\n", stderr);
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> engineEntries, gameEntries;
    std::vector<std::string>* into = nullptr;
    for (int i = 2; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--engine")
            into = &engineEntries;
        else if (a == "--game")
            into = &gameEntries;
        else if (into)
            into->emplace_back(a);
    }
    const Table engine = closure(engineEntries, "engine");
    const Table game = closure(gameEntries, "game");

    walk(root / "engine", [&](const fs::path& file) {
        for (const Include& inc : includesOf(root, file)) {
            const auto from = partsAfter(inc.file, "engine/");
            if (from.size() < 2 || !known(engine, from[0], inc, "engine")) continue;
            if (!partsAfter(inc.target, "game/").empty()) {
                fault(inc, "the engine knows nothing of the game");
                continue;
            }
            const auto to = partsAfter(inc.target, "engine/");
            if (to.size() < 2 || to[0] == from[0]) continue;
            if (!engine.at(from[0]).count(to[0]))
                fault(inc, "engine/" + from[0] + " may not include engine/" + to[0]);
        }
    });

    std::map<std::string, std::map<std::string, std::set<std::string>>> folderEdges;
    auto checkGameFile = [&](const Include& inc, const std::string& area, const std::string* folder) {
        const auto to = partsAfter(inc.target, "game/");
        if (to.size() < 2 || to[0] == area) {
            if (folder && to.size() > 2 && to[1] != *folder) folderEdges[area][*folder].insert(to[1]);
            return;
        }
        if (!game.at(area).count(to[0])) fault(inc, "game/" + area + " may not include game/" + to[0]);
    };
    walk(root / "game", [&](const fs::path& file) {
        for (const Include& inc : includesOf(root, file)) {
            const auto from = partsAfter(inc.file, "game/");
            if (from.size() < 2 || !known(game, from[0], inc, "game")) continue;
            const std::string* folder = from.size() > 2 ? &from[1] : nullptr;
            checkGameFile(inc, from[0], folder);
        }
    });
    walk(root / "tests" / "game", [&](const fs::path& file) {
        for (const Include& inc : includesOf(root, file)) {
            const auto from = partsAfter(inc.file, "tests/game/");
            if (from.size() < 2 || !known(game, from[0], inc, "game")) continue;
            checkGameFile(inc, from[0], nullptr);
        }
    });
    walk(root / "tests" / "engine", [&](const fs::path& file) {
        for (const Include& inc : includesOf(root, file))
            if (!partsAfter(inc.target, "game/").empty())
                fault(inc, "the engine's tests link the engine only");
    });
    checkFolderCycles(folderEdges);

    if (faults) std::printf("%d include fault(s)\n", faults);
    return faults ? 1 : 0;
}
