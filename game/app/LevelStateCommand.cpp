/*
 * Loads one level without the frame loop and prints what its generation drew as JSON. Run checks
 * the options, reads the level list, sets up the profile and the level selection, builds the scene
 * in a callback and generates it; the document is then read from the finished scene. Errors end
 * the run before anything is written to the output stream.
 */
#include "game/app/LevelStateCommand.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/common/GameOptions.h"
#include "game/flow/Loader.h"
#include "game/level/HogGroup.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationSceneLoader.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"

namespace game {

namespace {

// Reads the active state as it stands at the call, so Run calls it only after Generate; empty
// references and other group types are skipped.
nlohmann::ordered_json ShownKeys(const HogWorld& world) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const auto& ref : world.Groups) {
        const HogGroup* g = ref.Get();
        if (g && g->GroupType() == PhotoshopHog::GroupType::Item && g->gameObject()->activeInHierarchy())
            keys.push_back(g->name());
    }
    return keys;
}

}  // namespace

bool LevelStateCommand::Requested(const engine::CommandLine& cmd) {
    return cmd.Has("dump-state");
}

int LevelStateCommand::Run(const engine::CommandLine& cmd, std::ostream& out, std::ostream& err) {
    std::string error;
    // An empty result with an empty error means the option was absent; a malformed value fills the
    // error. The two get different messages.
    const auto level = cmd.GetInt("level", 0, 2147483647, &error);
    if (!level) {
        err << "diffgame: " << (error.empty() ? "--dump-state needs --level N" : error) << "\n";
        return 2;
    }
    const auto completed = cmd.GetInt("completed", 0, 2147483647, &error);
    if (!error.empty()) {
        err << "diffgame: " << error << "\n";
        return 2;
    }

    bool read = false;
    const MetagameConfig& config = DataBase::SceneData(&read);
    if (!read) {
        err << "diffgame: the level list could not be read from " << DataBase::SceneDataPath() << "\n";
        return 1;
    }
    // Signed, so an empty list gives 0..-1 in the message instead of a wrapped unsigned number.
    const long long count = static_cast<long long>(config.Levels.size());
    if (*level < 0 || *level >= count) {
        err << "diffgame: level " << *level << " is outside the level list (0.." << count - 1 << ")\n";
        return 2;
    }
    const LevelConfig& entry = config.Levels[static_cast<std::size_t>(*level)];

    Profile::Initialize();
    Profile::LoadProfile();
    // Changes the loaded profile in memory; this command makes no call to save it.
    if (completed) Profile::Data().Level = static_cast<int>(*completed);
    GameOptions::Set(static_cast<int>(*level), entry.Config, entry.LocationID);

    LocationSceneLoader::Result loaded;
    bool ok = false;
    HogScene* scene = nullptr;
    // The callback fills ok, loaded and scene by reference, and the check after the call reads
    // them, so it must have run by then.
    engine::SceneManager::BuildSceneImmediate(entry.LocationID, [&](engine::Scene& s) {
        ok = LocationSceneLoader::Build(s, LocationSceneLoader::DefaultAssetsFolder(), entry.LocationID,
                                        &loaded, &error);
        if (ok) {
            scene = s.CreateRoot("HogScene")->AddComponent<HogScene>();
            scene->World = loaded.World.Get();
            scene->World2 = loaded.World2.Get();
            scene->Pairs = loaded.Pairs;
        }
    });
    // The world pointers are tested apart from ok, because the code below dereferences both.
    if (!ok || !scene || !scene->World || !scene->World2) {
        err << "diffgame: level " << *level << " <" << entry.LocationID << "> could not be loaded: " << error
            << "\n";
        return 1;
    }
    Loader::SeedRandom();  // as start-up does: --seed N, else a fresh seed
    scene->Generate();

    nlohmann::ordered_json doc;
    doc["level"] = *level;
    doc["location"] = entry.LocationID;
    doc["completed"] = Profile::Data().Level;
    if (entry.Config.UseRandomItems)
        doc["seed"] = scene->LastSeed();
    else
        doc["seed"] = nullptr;
    // Item groups of World are listed here whether active or not, so the list can be compared with
    // the shown keys below.
    nlohmann::ordered_json candidates = nlohmann::ordered_json::array();
    for (const auto& ref : scene->World->Groups)
        if (const HogGroup* g = ref.Get(); g && g->GroupType() == PhotoshopHog::GroupType::Item)
            candidates.push_back(g->name());
    doc["candidates"] = candidates;
    nlohmann::ordered_json differences = nlohmann::ordered_json::array();
    for (const auto& e : scene->UIItems())
        if (e) differences.push_back({{"key", e->ID}, {"WorldIndex", e->WorldIndex}});
    doc["differences"] = differences;
    doc["shown"] = {{"World", ShownKeys(*scene->World)}, {"World2", ShownKeys(*scene->World2)}};
    doc["TotalItems"] = scene->TotalItems();
    out << doc.dump(2) << "\n";
    return 0;
}

}  // namespace game
