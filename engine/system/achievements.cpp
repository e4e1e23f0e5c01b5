// The local achievement service: the reports file is read and rewritten whole on each call (reports are
// rare), through a temporary file renamed over the old one, so a crash never leaves half a file.
#include "engine/system/achievements.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/files/files.h"
#include "engine/resources/data_file.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

using Reports = std::map<std::string, double, std::less<>>;

// {"achievements": {"<id>": <progress>, ...}}
Reports load(const std::filesystem::path& path) {
    Reports reports;
    std::error_code ec;
    // With the error_code overload, a path that cannot be checked counts as absent instead of
    // throwing, so it gives an empty map, as on a first run.
    if (!std::filesystem::exists(path, ec)) return reports;
    auto text = files::readFile(path);
    if (!text) {
        log::error("Achievements file could not be read: {0}", path.string());
        return reports;
    }
    try {
        DataDocument doc = parseData(*text, path.string());
        const DataNode* achievements = doc.root.find("achievements");
        if (!achievements || !achievements->isObject()) {
            log::error(
                "Malformed achievements file: {0}",
                doc.root.error("(top)", "expected an object holding an \"achievements\" object").what());
            return reports;
        }
        for (auto& [id, value] : achievements->members("achievements")) {
            const std::string place = "\"achievements\".\"" + id + "\"";
            if (!value.isNumber()) {
                log::error("Malformed achievements file: {0}",
                           value.error(place, "expected a number").what());
                // One bad entry is logged and skipped, and the loop goes on to the rest.
                continue;
            }
            reports[id] = value.number(place);
        }
    } catch (const DataError& e) {
        // The map is declared outside the try block, so entries stored before the exception are
        // still returned.
        log::error("Malformed achievements file: {0}", e.what());
    }
    return reports;
}

void save(const std::filesystem::path& path, const Reports& reports) {
    std::string doc = "{\n  \"achievements\": {";
    // The first entry is preceded by a bare newline and later ones by a comma and newline, so no
    // comma trails the last entry.
    const char* separator = "\n";
    for (auto& [id, progress] : reports) {
        doc += separator;
        doc += "    ";
        trace::appendJsonString(doc, id);
        doc += ": " + jsonNumber(progress);
        separator = ",\n";
    }
    doc += reports.empty() ? "}\n}" : "\n  }\n}";
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows will not rename a
        // file that this stream still holds open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc << '\n';
        // Flushing brings buffered write errors out here, and returning early leaves the previous
        // file untouched.
        if (!out.flush()) {
            log::error("Achievements file could not be written: {0}", temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) log::error("Achievements file could not be written: {0}: {1}", path.string(), ec.message());
}

}  // namespace

std::filesystem::path AchievementService::file() {
    return files::persistentDataPath() / "achievements.json";
}

void AchievementService::report(std::string_view id, double progress) {
    // NaN has to be stopped before the clamp, which would pass it through because its comparisons
    // are all false; infinities do clamp, to 0 or 100.
    if (id.empty() || std::isnan(progress)) {
        log::warning("Achievement report ignored: id \"{0}\", progress {1}", id, progress);
        return;
    }
    progress = std::clamp(progress, 0.0, 100.0);
    const auto path = file();
    Reports reports = load(path);
    auto it = reports.find(id);
    // Stored progress never goes down: with 60 stored, a report of 40 or 60 returns without
    // writing, while 75 replaces it and rewrites the file.
    if (it != reports.end() && it->second >= progress) return;
    reports[std::string(id)] = progress;
    save(path, reports);
}

std::vector<AchievementRecord> AchievementService::list() {
    std::vector<AchievementRecord> out;
    // Records come out sorted by id, the map's order, not in the order they were reported.
    for (auto& [id, progress] : load(file())) out.push_back({id, progress});
    return out;
}

void AchievementService::show() {
    const auto records = list();
    if (records.empty()) log::info("Achievements: none reported yet");
    for (const auto& r : records) log::info("Achievement {0}: {1}%", r.id, r.progress);
}

void AchievementService::resetAll() {
    std::error_code ec;
    // Removing a file that does not exist sets no error, so a reset with nothing stored is silent.
    std::filesystem::remove(file(), ec);
    if (ec) log::error("Achievements file could not be removed: {0}: {1}", file().string(), ec.message());
}

}  // namespace engine
