// levelcheck [--level-list metagame.json] [--require <level>=<key>,<key>...]... [--min-items N]
//            [--report figures.json] [--warn-only] <built levels dir | scene file>...
// Checks built levels; prints every failure (level and item) and each level's difficulty, and exits 1
// when there is any failure (with --warn-only the failures are warnings and it exits 0). With a level
// list, the first level must hold the items of the first tutorials (bee, pizza, guitar) and the second
// the tumbler, and the levels after those two must go from easy to hard by difficulty. --report writes
// every item's visibility and every level's difficulty to a JSON file.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "tools/levelcheck/LevelChecker.h"

namespace fs = std::filesystem;

// Arguments are read in a single pass into `rules`, `files` and `listed`, and the checker is built
// only afterwards, so an option also applies to levels named before it. Exit code 2 means a bad
// argument, an unusable level list or a report that cannot be written. An option that comes last
// without its value fails its `i + 1 < argc` test and is then tried as a path.
int main(int argc, char** argv) {
    levelcheck::LevelChecker::Rules rules;
    std::vector<std::string> files;
    std::vector<std::string> tutorialLevels;
    std::vector<std::string> listed;  // the level list's LocationIDs, in order
    std::string reportFile;
    bool warnOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--require" && i + 1 < argc) {
            const std::string wanted = argv[++i];
            const auto eq = wanted.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "levelcheck: --require wants <level>=<key>,<key>...\n");
                return 2;
            }
            // Splits the part after the first `=` at commas and skips empty pieces: `a=x,,y`
            // requires x and y of level a. Repeating the option for the same level adds to its
            // keys.
            std::stringstream keys(wanted.substr(eq + 1));
            std::string key;
            while (std::getline(keys, key, ','))
                if (!key.empty()) rules.RequiredItems[wanted.substr(0, eq)].push_back(key);
        } else if (arg == "--level-list" && i + 1 < argc) {
            const std::string list = argv[++i];
            std::string error;
            const auto text = engine::TextFile::Read(list, engine::FileKinds::ConfigFile, error);
            // With exceptions turned off, malformed JSON gives a discarded value instead of a
            // throw, so the shape test below handles it together with a missing `Levels`.
            const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
            if (!text) {
                engine::Log::Error("levelcheck: " + list + " " + error);
                return 2;
            }
            if (j.is_discarded() || !j.is_object() || !j.contains("Levels") || !j["Levels"].is_array()) {
                engine::Log::Error("levelcheck: " + list + ": Levels: missing or not a list");
                return 2;
            }
            // Entries without a string LocationID are skipped here. The first two are held to a
            // stricter test below, since the tutorials depend on them.
            for (const auto& level : j["Levels"])
                if (level.is_object() && level.contains("LocationID") && level["LocationID"].is_string())
                    listed.push_back(level["LocationID"].get<std::string>());
            const std::vector<std::vector<std::string>> tutorials = {{"bee", "pizza", "guitar"}, {"tumbler"}};
            // Pairs tutorials with levels by position; a list with one level gets only the first
            // set. As a bad entry here ends the run, the tutorial levels are also the first
            // entries of `listed`, which the order check at the end relies on.
            for (std::size_t k = 0; k < tutorials.size() && k < j["Levels"].size(); ++k) {
                const nlohmann::json& level = j["Levels"][k];
                if (!level.is_object() || !level.contains("LocationID") || !level["LocationID"].is_string()) {
                    engine::Log::Error("levelcheck: " + list + ": Levels[" + std::to_string(k) +
                                       "].LocationID: missing or not a string");
                    return 2;
                }
                const std::string id = level["LocationID"].get<std::string>();
                // Shares its list with --require, so keys given there for the same level are kept
                // and these are appended.
                auto& keys = rules.RequiredItems[id];
                keys.insert(keys.end(), tutorials[k].begin(), tutorials[k].end());
                tutorialLevels.push_back(id);
            }
        } else if (arg == "--report" && i + 1 < argc) {
            reportFile = argv[++i];
        } else if (arg == "--warn-only") {
            warnOnly = true;
        } else if (arg == "--min-items" && i + 1 < argc) {
            const std::string n = argv[++i];
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), rules.MinItems);
            // The whole argument must be consumed: for `12x` the parse succeeds but stops at the
            // x, so `p` falls short of the end and the value is refused.
            if (ec != std::errc() || p != n.data() + n.size() || rules.MinItems < 0) {
                engine::Log::Error("levelcheck: --min-items wants a whole number, not '" + n + "'");
                return 2;
            }
        } else if (fs::is_directory(arg)) {
            // A folder of built levels: <dir>/<id>/<id>.level.json, in name order.
            std::vector<std::string> found;
            std::error_code ec;
            // If the folder cannot be opened, the error code form yields an end iterator, so the
            // loop is skipped and the empty-folder message below is given.
            for (const auto& entry : fs::directory_iterator(arg, ec)) {
                const fs::path scene = entry.path() / (entry.path().filename().string() + ".level.json");
                if (entry.is_directory(ec) && fs::exists(scene, ec)) found.push_back(scene.string());
            }
            if (found.empty()) {
                engine::Log::Error("levelcheck: " + arg + ": no built levels in this folder");
                return 1;
            }
            // Directory iteration has no specified order; sorting keeps the log and the report in
            // the same order from run to run.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(arg)) {
            files.push_back(arg);
        } else {
            engine::Log::Error("levelcheck: " + arg + ": no such file or folder");
            return 2;
        }
    }
    if (files.empty()) {
        engine::Log::Error(
            "levelcheck: no levels given; usage: levelcheck [--level-list metagame.json] "
            "[--require level=key,...] [--min-items N] <built levels dir | scene file>...");
        return 2;
    }
    // Compares file names only, so the level may come from any folder. A missing tutorial level is
    // just a warning and does not affect the exit code, which allows checking a few levels against
    // the full list.
    for (const std::string& id : tutorialLevels) {
        const bool built = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
            return fs::path(f).filename() == id + ".level.json";
        });
        if (!built)
            engine::Log::Warning("levelcheck: level \"" + id +
                                 "\" of the level list is not built; its tutorial items are not checked");
    }
    levelcheck::LevelChecker checker(rules);
    int failed = 0;
    // Difficulty by level name, filled while checking and read by the order check. Map keys stay
    // at the same address, which lets `previous` below point at one.
    std::map<std::string, double> difficulty;
    // The ordered JSON type writes fields in the order they are inserted here, not alphabetically.
    nlohmann::ordered_json report;
    report["MinVisibility"] = rules.MinVisibility;
    report["Levels"] = nlohmann::ordered_json::array();
    // Rounds to two decimals for the report only: 12.3456 becomes 1234.56, then 1235, then 12.35.
    // The order check uses the unrounded difficulty.
    auto rounded = [](double v) { return std::round(v * 100.0) / 100.0; };
    for (const std::string& file : files) {
        levelcheck::LevelChecker::Figures figures;
        const std::vector<std::string> failures = checker.Check(file, &figures);
        for (const std::string& f : failures)
            warnOnly ? engine::Log::Warning("levelcheck: " + f) : engine::Log::Error("levelcheck: " + f);
        // Counts files, not messages: a level with three failures adds one.
        failed += failures.empty() ? 0 : 1;
        // Without a level name there is nothing to file the figures under. The failures are
        // already logged and counted, but the level stays out of the report and the order check.
        if (figures.Level.empty()) continue;
        difficulty[figures.Level] = figures.Difficulty;
        char line[160];
        // A long level name is cut to fit the buffer; this affects the log line only.
        std::snprintf(line, sizeof line, "levelcheck: %s: %zu items, mean visibility %.1f, difficulty %.1f",
                      figures.Level.c_str(), figures.Items.size(), figures.MeanVisibility,
                      figures.Difficulty);
        engine::Log::Info(line);
        nlohmann::ordered_json level;
        level["Level"] = figures.Level;
        level["Difficulty"] = rounded(figures.Difficulty);
        level["MeanVisibility"] = rounded(figures.MeanVisibility);
        level["Items"] = nlohmann::ordered_json::array();
        for (const auto& it : figures.Items)
            level["Items"].push_back({{"Name", it.Name},
                                      {"Visibility", rounded(it.Visibility)},
                                      {"DeltaE", rounded(it.DeltaE)},
                                      {"Area", it.Area}});
        report["Levels"].push_back(std::move(level));
    }
    // After the tutorials' levels the list goes from easy to hard; a step down smaller than the tolerance
    // is let through, so a small change to one level's art does not reorder the list.
    constexpr double kOrderTolerance = 0.5;
    const std::string* previous = nullptr;
    int misordered = 0;
    // Starts after the tutorial levels, whose place is fixed by what they teach and not by
    // difficulty. Without a level list `listed` is empty and nothing is compared.
    for (std::size_t k = tutorialLevels.size(); k < listed.size(); ++k) {
        const auto it = difficulty.find(listed[k]);
        // A listed level that has no figures in this run is passed over and leaves `previous`
        // alone, so its neighbours are compared with each other.
        if (it == difficulty.end()) continue;
        // With 5.0 before it, a level of 4.6 passes (4.6 + 0.5 = 5.1) and one of 4.4 is reported
        // (4.9 is below 5.0).
        if (previous && it->second + kOrderTolerance < difficulty[*previous]) {
            char line[240];
            std::snprintf(
                line, sizeof line,
                "levelcheck: level list: \"%s\" (difficulty %.1f) comes after the harder \"%s\" (%.1f); "
                "order the levels from easy to hard",
                it->first.c_str(), it->second, previous->c_str(), difficulty[*previous]);
            warnOnly ? engine::Log::Warning(line) : engine::Log::Error(line);
            ++misordered;
        }
        // Moves on even after a report, so each level is measured against the last one with
        // figures before it, not against the hardest so far.
        previous = &it->first;
    }
    // Written before the exit code is decided, so a run with failures still leaves its figures.
    if (!reportFile.empty()) {
        std::ofstream out(reportFile, std::ios::binary | std::ios::trunc);
        out << report.dump(2) << "\n";
        // A failed open leaves the stream in its error state through the write, so this one test
        // covers both.
        if (!out) {
            engine::Log::Error("levelcheck: " + reportFile + ": cannot be written");
            return 2;
        }
    }
    engine::Log::Info("levelcheck: " + std::to_string(files.size()) + " levels checked, " +
                      std::to_string(failed) + " failed");
    return (failed || misordered) && !warnOnly ? 1 : 0;
}
