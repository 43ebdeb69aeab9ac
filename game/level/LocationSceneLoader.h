#pragma once
// Builds a level's location scene from its scene file (docs/level-format.md): the registry with its
// cameras, canvas and effect templates, and the two pictures World (render layer 0) and World2 (render
// layer 8) with the background and every group. Both pictures share the atlas texture and sprites.
// Everything is checked before the first object is made, so a broken level leaves nothing behind.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/WeakRef.h"
#include "game/level/LocationSceneFile.h"

namespace engine {
class Scene;
class Texture;
}  // namespace engine

namespace game {

class HogIcons;
class HogLocalizationConfig;
class HogWorld;
class LocationAPI;

class LocationSceneLoader {
public:
    static constexpr int LayerWorld = 0;   // render layer of the first picture
    static constexpr int LayerWorld2 = 8;  // render layer of the second picture

    /// What a build made.
    struct Result {
        engine::WeakRef<LocationAPI> Registry;
        engine::WeakRef<HogWorld> World;
        engine::WeakRef<HogWorld> World2;
        bool Pairs = false;
        engine::WeakRef<HogLocalizationConfig> LocalizationConfig;  // the items' names
        engine::WeakRef<HogIcons> Icons;                            // the items' icons by sprite name
    };

    /// The shipped assets folder of this build.
    static std::string DefaultAssetsFolder();
    /// <assets>/levels/<id>/<id>.level.json.
    static std::string ScenePath(const std::string& assetsFolder, const std::string& locationId);
    /// Whether a level id is usable as a folder name (lower-case letters, digits, '_').
    static bool IsValidLocationId(const std::string& locationId);

    /// Reads, checks and builds the level into `scene`; the objects wake together once all are made.
    /// False, with the error logged and in `error`, when the level cannot load; then no object was made.
    static bool Build(engine::Scene& scene, const std::string& assetsFolder, const std::string& locationId,
                      Result* result = nullptr, std::string* error = nullptr);
    /// The level's atlas texture from its folder: the baked form when the file names one and it reads,
    /// else the PNG (null when neither reads).
    static std::shared_ptr<engine::Texture> LoadAtlas(const std::string& levelFolder,
                                                      const LocationSceneFile& file);
    /// A level's scene file and atlas, read together.
    struct LevelFiles {
        std::optional<LocationSceneFile> File;
        std::shared_ptr<engine::Texture> Atlas;
        std::string Problem;  // why the level cannot load, when File or Atlas is missing
    };
    /// Reads <levelsFolder>/<id>/<id>.level.json and its atlas. A level started with Prefetch is taken
    /// from that read (waiting for it when it is not done yet) instead of being read again.
    static LevelFiles ReadLevel(const std::string& levelsFolder, const std::string& locationId);
    /// Starts ReadLevel of that level on a worker thread, for a level about to be played (the clean-up
    /// scene's wait covers it); an earlier prefetch that was not taken is dropped. Main thread only.
    static void Prefetch(const std::string& levelsFolder, const std::string& locationId);
    /// Builds from a file already read and its atlas texture.
    static bool Build(engine::Scene& scene, const LocationSceneFile& file,
                      std::shared_ptr<engine::Texture> atlas, const std::string& commonFolder,
                      Result* result = nullptr, std::string* error = nullptr);
    /// Registers the location scene under its level id with the scene manager.
    static void RegisterScene(const std::string& assetsFolder, const std::string& locationId);
};

}  // namespace game
