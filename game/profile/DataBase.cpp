/*
 * Gives the game one shared configuration record through the live holder, and can export that
 * record as JSON.
 */
#include "game/profile/DataBase.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/common/BuildSettings.h"

namespace game {

game::MetagameConfig& DataBase::MetagameConfig() {
    if (DataBase* holder = Instance.Get()) return holder->MetagameConfig_;
    // One static record serves all calls made without a holder, so a change made through the
    // returned reference is still there on the next such call.
    static game::MetagameConfig fallback;
    return fallback;
}

std::string DataBase::SceneDataPath() {
    return BuildSettings::AssetsPath() + "/config/metagame.json";
}

void DataBase::Awake() {
    // Returning here also skips Initialize, so a second holder sends no remote request of its own.
    if (Instance) {
        engine::Log::Error("DataBase::Instance is not null");
        return;
    }
    Instance = this;
    MetagameConfig_.Initialize();
}

std::string DataBase::Validate() {
    return "Success!";
}

void DataBase::SaveToJson() const {
    const std::string folder = engine::DataFolder::Path() + "/Config";
    const std::string path = folder + "/Config.json";
    engine::Log::Info("Saving configuration to " + path);
    // The error code overload keeps a failed folder creation from throwing; the file then cannot
    // open and the check below logs it.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << MetagameConfig_.ToJson().dump(2);
    if (!out) engine::Log::Error("Could not write the configuration to " + path);
}

}  // namespace game
