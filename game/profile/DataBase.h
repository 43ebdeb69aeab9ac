#pragma once
// The scene component that holds the game configuration. The first live holder becomes Instance and
// asks for the remote settings; a second live one logs an error and stays idle. Once the first holder's
// scene is gone, a holder created later takes over.

#include <string>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/profile/MetagameConfig.h"

namespace game {

class DataBase : public engine::Component {
public:
    /// The configuration record; the scene builder fills it (LoadSceneData) before the holder wakes.
    game::MetagameConfig MetagameConfig_;

    /// The single live holder.
    static inline engine::WeakRef<DataBase> Instance;

    /// The record of Instance; with no live holder, a record of constructor values and no levels.
    static game::MetagameConfig& MetagameConfig();
    /// The scene-data file of the shipped configuration: <assets>/config/metagame.json.
    static std::string SceneDataPath();
    /// The shipped configuration (level list and tuning), read from SceneDataPath() once, on first use;
    /// `ok` (when given) tells whether it could be read (if not, the error is logged and the record has
    /// constructor values and no levels). Every reader of the level list goes through here.
    static const game::MetagameConfig& SceneData(bool* ok = nullptr);

    /// Becomes Instance and starts the remote settings, unless another holder is live.
    void Awake() override;

    /// Content-check hook; makes no checks.
    static std::string Validate();
    /// Development export: writes the record as JSON to <data folder>/Config/Config.json.
    void SaveToJson() const;
};

}  // namespace game
