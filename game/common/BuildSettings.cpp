/*
 * Answers typed lookups from a JSON settings file that is parsed on first use and then held in a
 * function-local static. The typed getters share that cached object and return copies, falling
 * back to a default when a field is absent or has the wrong type. Reload empties the cache, so the
 * next lookup parses the file again.
 */
#include "game/common/BuildSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/AssetFolder.h"

namespace game {

namespace {

std::optional<nlohmann::json>& Loaded() {
    static std::optional<nlohmann::json> settings;
    return settings;
}

const nlohmann::json& Settings() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    // The empty object is stored before the file is opened, so a missing or malformed file is
    // logged once and not retried on each lookup; until Reload, every key then counts as absent.
    loaded = nlohmann::json::object();
    const std::string path = BuildSettings::SettingsFile();
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("Build settings not found: " + path);
        return *loaded;
    }
    try {
        auto doc = nlohmann::json::parse(in);
        if (doc.is_object())
            loaded = std::move(doc);
        else
            engine::Log::Error("Build settings " + path + ": not a JSON object");
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("Build settings " + path + ": " + e.what());
    }
    return *loaded;
}

}  // namespace

std::string BuildSettings::AssetsPath() {
    return engine::AssetFolder::Path();
}

std::string BuildSettings::SettingsFile() {
    return AssetsPath() + "/config/settings.json";
}

std::string BuildSettings::GetString(const std::string& key, const std::string& defaultValue) {
    const auto& settings = Settings();
    auto it = settings.find(key);
    if (it == settings.end()) return defaultValue;
    if (!it->is_string()) {
        engine::Log::Error("Build settings " + SettingsFile() + ": field <" + key + "> is not a text");
        return defaultValue;
    }
    return it->get<std::string>();
}

double BuildSettings::GetNumber(const std::string& key, double defaultValue) {
    const auto& settings = Settings();
    auto it = settings.find(key);
    if (it == settings.end()) return defaultValue;
    if (!it->is_number()) {
        engine::Log::Error("Build settings " + SettingsFile() + ": field <" + key + "> is not a number");
        return defaultValue;
    }
    return it->get<double>();
}

std::vector<std::string> BuildSettings::GetStringList(const std::string& key) {
    const auto& settings = Settings();
    auto it = settings.find(key);
    if (it == settings.end()) return {};
    // An empty array passes this test, since all_of holds for no elements, and gives an empty list
    // without a log entry.
    const bool texts =
        it->is_array() && std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_string(); });
    if (!texts) {
        engine::Log::Error("Build settings " + SettingsFile() + ": field <" + key +
                           "> is not a list of texts");
        return {};
    }
    return it->get<std::vector<std::string>>();
}

std::string BuildSettings::RemoteConfigSource() {
    const std::string source = GetString("RemoteConfigSource");
    // The empty test must come first because front() needs at least one character. A source of
    // "remote.json" passes all three tests and becomes <assets>/config/remote.json.
    if (source.empty() || source.find("://") != std::string::npos || source.front() == '/') return source;
    return AssetsPath() + "/config/" + source;
}

void BuildSettings::Reload() {
    Loaded().reset();
}

bool BuildSettings::IsDevelopmentBuild() {
#ifdef DIFFGAME_DEVELOPMENT
    return true;
#else
    return false;
#endif
}

}  // namespace game
