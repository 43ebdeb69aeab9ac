// levelcheck [--level-list metagame.json] [--require <level>=<key>,<key>...]... [--min-items N]
//            <built levels dir | scene file>...
// Checks built levels; prints every failure (level and item) and exits 1 when there is any. With a level
// list, the first level must hold the items of the first tutorials (bee, pizza, guitar) and the second
// the tumbler.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "tools/levelcheck/LevelChecker.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    levelcheck::LevelChecker::Rules rules;
    std::vector<std::string> files;
    std::vector<std::string> tutorialLevels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--require" && i + 1 < argc) {
            const std::string wanted = argv[++i];
            const auto eq = wanted.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "levelcheck: --require wants <level>=<key>,<key>...\n");
                return 2;
            }
            std::stringstream keys(wanted.substr(eq + 1));
            std::string key;
            while (std::getline(keys, key, ','))
                if (!key.empty()) rules.RequiredItems[wanted.substr(0, eq)].push_back(key);
        } else if (arg == "--level-list" && i + 1 < argc) {
            const std::string list = argv[++i];
            std::string error;
            const auto text = engine::TextFile::Read(list, engine::FileKinds::ConfigFile, error);
            const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
            if (!text) {
                engine::Log::Error("levelcheck: " + list + " " + error);
                return 2;
            }
            if (j.is_discarded() || !j.is_object() || !j.contains("Levels") || !j["Levels"].is_array()) {
                engine::Log::Error("levelcheck: " + list + ": Levels: missing or not a list");
                return 2;
            }
            const std::vector<std::vector<std::string>> tutorials = {{"bee", "pizza", "guitar"}, {"tumbler"}};
            for (std::size_t k = 0; k < tutorials.size() && k < j["Levels"].size(); ++k) {
                const nlohmann::json& level = j["Levels"][k];
                if (!level.is_object() || !level.contains("LocationID") || !level["LocationID"].is_string()) {
                    engine::Log::Error("levelcheck: " + list + ": Levels[" + std::to_string(k) +
                                       "].LocationID: missing or not a string");
                    return 2;
                }
                const std::string id = level["LocationID"].get<std::string>();
                auto& keys = rules.RequiredItems[id];
                keys.insert(keys.end(), tutorials[k].begin(), tutorials[k].end());
                tutorialLevels.push_back(id);
            }
        } else if (arg == "--min-items" && i + 1 < argc) {
            const std::string n = argv[++i];
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), rules.MinItems);
            if (ec != std::errc() || p != n.data() + n.size() || rules.MinItems < 0) {
                engine::Log::Error("levelcheck: --min-items wants a whole number, not '" + n + "'");
                return 2;
            }
        } else if (fs::is_directory(arg)) {
            // A folder of built levels: <dir>/<id>/<id>.level.json, in name order.
            std::vector<std::string> found;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(arg, ec)) {
                const fs::path scene = entry.path() / (entry.path().filename().string() + ".level.json");
                if (entry.is_directory(ec) && fs::exists(scene, ec)) found.push_back(scene.string());
            }
            if (found.empty()) {
                engine::Log::Error("levelcheck: " + arg + ": no built levels in this folder");
                return 1;
            }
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
        engine::Log::Error("levelcheck: no levels given; usage: levelcheck [--level-list metagame.json] "
                           "[--require level=key,...] [--min-items N] <built levels dir | scene file>...");
        return 2;
    }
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
    for (const std::string& file : files) {
        const std::vector<std::string> failures = checker.Check(file);
        for (const std::string& f : failures) engine::Log::Error("levelcheck: " + f);
        failed += failures.empty() ? 0 : 1;
    }
    engine::Log::Info("levelcheck: " + std::to_string(files.size()) + " levels checked, " +
                      std::to_string(failed) + " failed");
    return failed ? 1 : 0;
}
