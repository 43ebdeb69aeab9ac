#pragma once
// The game's configuration record: tunables and the level list. Filled in three layers: the values
// below, then the scene's data (assets/config/metagame.json), then the remote settings as they arrive.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/sdk/RemoteConfig.h"
#include "game/profile/LevelConfig.h"

namespace game {

class MetagameConfig {
public:
    /// What the remote-configuration fetch sends about the player (all fields zero).
    struct userAttributes {
        bool expansionFlag = false;
    };
    /// What the remote-configuration fetch sends about the game (all fields zero).
    struct appAttributes {
        int level = 0;
        int score = 0;
        std::string appVersion;
    };

    int InitialFreeHints = 3;       // hints given at the very first start; remote "InitialFreeHints"
    int MaxInvite = 5;              // invitations needed for the invitation goal
    int HintForInvite = 5;          // hints granted for reaching the invitation goal
    int RateUsLevel = 5;            // first level number that offers the rating dialog; remote "RateUsLevel"
    int RateUsLevelsInterval = 10;  // levels between later rating offers; remote "RateUsLevelsInterval"
    std::string _StableVersionAppStore;       // remote "StableVersionAppStore"; kept only
    std::string _StableVersionGooglePlay;     // remote "StableVersionGooglePlay"; see StableVersion
    std::string _LastContentVersionAppStore;  // remote "LastContentVersionAppStore"; kept only
    std::string
        _LastContentVersionGooglePlay;  // remote "LastContentVersionGooglePlay"; see LastContentVersion
    std::vector<LevelConfig> Levels;    // the ordered level list, from the scene's data

    /// The version below which the installed game must update ("" sets no requirement).
    const std::string& StableVersion() const { return _StableVersionGooglePlay; }
    /// The version below which an optional update is offered ("" sets no requirement).
    const std::string& LastContentVersion() const { return _LastContentVersionGooglePlay; }

    /// Subscribes to the remote settings and asks for them; called when the holder is created.
    void Initialize();

    /// Applies a scene-data document (level list and any tuning) over the current values; a bad field is
    /// logged with the file and field name and keeps its value. False when the file can't be read.
    bool LoadSceneData(const std::string& path);
    /// The record as JSON (the development export).
    nlohmann::json ToJson() const;

private:
    // The remote-settings subscription of this record; a copy is not subscribed, and the handler
    // turns into a no-op once the record is gone.
    struct RemoteLink {
        std::shared_ptr<MetagameConfig*> self;
        RemoteLink() = default;
        RemoteLink(const RemoteLink&) {}
        RemoteLink& operator=(const RemoteLink&) { return *this; }
        ~RemoteLink() {
            if (self) *self = nullptr;
        }
    };

    void InitializeRemoteSettings();
    void RemoteSettings_Updated(const engine::ConfigResponse& response);

    RemoteLink _RemoteLink;
};

}  // namespace game
