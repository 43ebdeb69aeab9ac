/*
 * Fills the configuration record from two sources and writes it back out. LoadSceneData reads the
 * shipped JSON file, logging each bad field and keeping the value already held. Initialize then
 * asks the remote service for settings, and its answer overwrites some of the tuning values, so
 * the file should be loaded first. Remote answers leave the level list and the invite settings as
 * they are. ToJson writes the values held at that moment, remote changes included.
 */
#include "game/profile/MetagameConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace game {

namespace {

// Reads one field of a scene-data object into `into` when present and of the right type.
template <class T>
void ReadField(const nlohmann::json& obj, const char* name, T& into, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    bool ok = false;
    // The JSON kind is checked first because the library converts between number kinds: 1.7 read
    // as an int would quietly become 1. A field of a type not listed here leaves ok false and is
    // reported as wrong.
    if constexpr (std::is_same_v<T, bool>)
        ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, int>)
        ok = it->is_number_integer();
    else if constexpr (std::is_same_v<T, std::string>)
        ok = it->is_string();
    if (ok) {
        try {
            into = it->get<T>();
            return;
        } catch (const nlohmann::json::exception&) {
        }
    }
    engine::Log::Error(where + ": field <" + name + "> has the wrong type (" + it->dump() + ")");
}

// Returns a level even for a bad entry, filled as far as it could be read. The entry thus keeps
// its place in the list: if Levels[2] is broken, Levels[3] still has index 3, which matters
// because progress is stored as a position in the list.
LevelConfig ReadLevel(const nlohmann::json& entry, const std::string& where) {
    LevelConfig level;
    if (!entry.is_object()) {
        engine::Log::Error(where + ": not an object");
        return level;
    }
    ReadField(entry, "LocationID", level.LocationID, where);
    if (level.LocationID.empty()) engine::Log::Error(where + ": field <LocationID> is missing");
    auto config = entry.find("Config");
    // An absent Config is allowed and logs nothing; the level is played with the default settings.
    if (config == entry.end()) return level;
    const std::string cwhere = where + ".Config";
    if (!config->is_object()) {
        engine::Log::Error(cwhere + ": not an object");
        return level;
    }
    // The text starts as the default type's own name, so an absent or wrongly typed field goes
    // through the same parse and keeps the default. An unknown name is logged and keeps it too.
    std::string gameType = LocationGameTypeName(level.Config.GameType);
    ReadField(*config, "GameType", gameType, cwhere);
    if (auto parsed = ParseLocationGameType(gameType))
        level.Config.GameType = *parsed;
    else
        engine::Log::Error(cwhere + ": field <GameType> names no game type (" + gameType + ")");
    ReadField(*config, "UseRandomItems", level.Config.UseRandomItems, cwhere);
    ReadField(*config, "UseMirror", level.Config.UseMirror, cwhere);
    ReadField(*config, "UseFlashlight", level.Config.UseFlashlight, cwhere);
    ReadField(*config, "CustomSeed", level.Config.CustomSeed, cwhere);
    if (auto items = config->find("RequiredItems"); items != config->end()) {
        if (!items->is_array()) {
            engine::Log::Error(cwhere + ": field <RequiredItems> is not a list");
        } else {
            for (const auto& item : *items) {
                // A bad entry is dropped alone; the text entries around it are kept in their
                // order.
                if (item.is_string())
                    level.Config.RequiredItems.push_back(item.get<std::string>());
                else
                    engine::Log::Error(cwhere + ": field <RequiredItems> holds a non-text entry");
            }
        }
    }
    return level;
}

}  // namespace

void MetagameConfig::Initialize() {
    InitializeRemoteSettings();
}

void MetagameConfig::InitializeRemoteSettings() {
    auto& service = engine::RemoteConfig::Current();
    // The link holds a pointer to this record, and the handler keeps only a weak reference to the
    // link. The service can therefore hold the handler without keeping the link alive, and once
    // the link is released lock() yields null and a late answer is ignored.
    _RemoteLink.self = std::make_shared<MetagameConfig*>(this);
    std::weak_ptr<MetagameConfig*> link = _RemoteLink.self;
    // Subscribed before the fetch starts, so an answer delivered during the FetchConfigs call is
    // not missed.
    service.FetchCompleted.Add([link](const engine::ConfigResponse& response) {
        if (auto self = link.lock(); self && *self) (*self)->RemoteSettings_Updated(response);
    });
    const userAttributes user{};
    const appAttributes app{};
    service.FetchConfigs(
        nlohmann::json{{"expansionFlag", user.expansionFlag}},
        nlohmann::json{{"level", app.level}, {"score", app.score}, {"appVersion", app.appVersion}});
}

void MetagameConfig::RemoteSettings_Updated(const engine::ConfigResponse& response) {
    engine::Log::Info("Received remote settings");
    // The origin only selects the log line; the values below are read in all three cases.
    switch (response.requestOrigin) {
        case engine::ConfigOrigin::Remote:
            engine::Log::Info("New settings loaded this session; update values accordingly.");
            break;
        case engine::ConfigOrigin::Cached:
            engine::Log::Info(
                "No settings loaded this session; using cached values from a previous session.");
            break;
        case engine::ConfigOrigin::Default:
            engine::Log::Info("No settings loaded this session; using default values.");
            break;
    }
    const auto& service = engine::RemoteConfig::Current();
    // Each present value is passed as the fallback, so a key the service does not have leaves the
    // shipped setting in place.
    RateUsLevel = service.GetInt("RateUsLevel", RateUsLevel);
    RateUsLevelsInterval = service.GetInt("RateUsLevelsInterval", RateUsLevelsInterval);
    InitialFreeHints = service.GetInt("InitialFreeHints", InitialFreeHints);
    _StableVersionAppStore = service.GetString("StableVersionAppStore", _StableVersionAppStore);
    _StableVersionGooglePlay = service.GetString("StableVersionGooglePlay", _StableVersionGooglePlay);
    _LastContentVersionAppStore =
        service.GetString("LastContentVersionAppStore", _LastContentVersionAppStore);
    _LastContentVersionGooglePlay =
        service.GetString("LastContentVersionGooglePlay", _LastContentVersionGooglePlay);
}

// False means the file could not be read, was not valid JSON or was not an object, and in those
// cases the record is unchanged. Bad fields and even an empty level list are logged but still
// return true, so a true result does not promise that there is a level to play.
bool MetagameConfig::LoadSceneData(const std::string& path) {
    std::string error;
    const auto text = engine::TextFile::Read(path, engine::FileKinds::ConfigFile, error);
    if (!text) {
        engine::Log::Error("Configuration " + path + " " + error);
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("Configuration " + path + ": " + e.what());
        return false;
    }
    if (!doc.is_object()) {
        engine::Log::Error("Configuration " + path + ": not a JSON object");
        return false;
    }
    // Fields are read over what the record holds, so an absent one keeps its present value, which
    // is the constructor's on a first load.
    ReadField(doc, "InitialFreeHints", InitialFreeHints, path);
    ReadField(doc, "MaxInvite", MaxInvite, path);
    ReadField(doc, "HintForInvite", HintForInvite, path);
    ReadField(doc, "RateUsLevel", RateUsLevel, path);
    ReadField(doc, "RateUsLevelsInterval", RateUsLevelsInterval, path);
    ReadField(doc, "StableVersionAppStore", _StableVersionAppStore, path);
    ReadField(doc, "StableVersionGooglePlay", _StableVersionGooglePlay, path);
    ReadField(doc, "LastContentVersionAppStore", _LastContentVersionAppStore, path);
    ReadField(doc, "LastContentVersionGooglePlay", _LastContentVersionGooglePlay, path);
    if (auto levels = doc.find("Levels"); levels != doc.end()) {
        if (!levels->is_array()) {
            engine::Log::Error("Configuration " + path + ": field <Levels> is not a list");
        } else {
            // Cleared only once a real list is found: a second load replaces the levels instead of
            // appending to them, while a missing or malformed list leaves the earlier ones.
            Levels.clear();
            for (std::size_t i = 0; i < levels->size(); ++i)
                Levels.push_back(ReadLevel((*levels)[i], path + ": Levels[" + std::to_string(i) + "]"));
        }
    }
    // Tests the record, not the file, so levels kept from an earlier load prevent this message.
    if (Levels.empty()) engine::Log::Error("Configuration " + path + ": no levels configured");
    return true;
}

// Uses the same keys and nesting that LoadSceneData and ReadLevel read, with the game type as its
// name, so the export can be loaded again. A new setting has to be added on both sides, or it is
// lost on the way through the file.
nlohmann::json MetagameConfig::ToJson() const {
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& level : Levels) {
        levels.push_back({{"LocationID", level.LocationID},
                          {"Config",
                           {{"GameType", LocationGameTypeName(level.Config.GameType)},
                            {"UseRandomItems", level.Config.UseRandomItems},
                            {"UseMirror", level.Config.UseMirror},
                            {"UseFlashlight", level.Config.UseFlashlight},
                            {"CustomSeed", level.Config.CustomSeed},
                            {"RequiredItems", level.Config.RequiredItems}}}});
    }
    return {{"InitialFreeHints", InitialFreeHints},
            {"MaxInvite", MaxInvite},
            {"HintForInvite", HintForInvite},
            {"RateUsLevel", RateUsLevel},
            {"RateUsLevelsInterval", RateUsLevelsInterval},
            {"StableVersionAppStore", _StableVersionAppStore},
            {"StableVersionGooglePlay", _StableVersionGooglePlay},
            {"LastContentVersionAppStore", _LastContentVersionAppStore},
            {"LastContentVersionGooglePlay", _LastContentVersionGooglePlay},
            {"Levels", levels}};
}

}  // namespace game
