/*
 * Turns a location's level files into live scene objects: it reads the scene description and its
 * atlas, cuts the atlas into sprites, and builds the same picture twice, each copy on its own
 * layer with its own camera. A level can be read ahead on another thread. That read sits in a
 * single slot, which the next ReadLevel empties whether or not it matches, and since the slot has
 * no lock, Prefetch and ReadLevel belong on one thread. In Build, the checks that return false
 * come before the first object is created, so such a failure adds nothing to the scene.
 */
#include "game/level/LocationSceneLoader.h"

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/BakedTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AssetFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/level/BitArrayN.h"
#include "game/level/HogGroup.h"
#include "game/level/HogIcons.h"
#include "game/level/HogLocalizationConfig.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationAPI.h"
#include "game/level/LocationEffects.h"
#include "game/level/LocationSceneFile.h"

namespace game {

namespace {
using SpriteMap = std::map<std::string, std::shared_ptr<engine::Sprite>>;

// Null stands for Standard and tells the caller to leave the renderer's material alone. Other
// types get one material each, created on first use and shared through the cache, so changing one
// changes every layer that uses it.
std::shared_ptr<engine::Material> MaterialFor(
    PhotoshopHog::MaterialType type,
    std::map<PhotoshopHog::MaterialType, std::shared_ptr<engine::Material>>& cache) {
    if (type == PhotoshopHog::MaterialType::Standard) return nullptr;
    // Looking up a new type inserts a null entry; the reference lets the assignment below fill
    // that entry in place.
    auto& mat = cache[type];
    if (!mat) {
        mat = std::make_shared<engine::Material>(PhotoshopHog::ToString(type));
        switch (type) {
            case PhotoshopHog::MaterialType::Solid:
                mat->blendMode = engine::BlendMode::Opaque;
                break;
            case PhotoshopHog::MaterialType::Add:
                mat->blendMode = engine::BlendMode::Additive;
                break;
            case PhotoshopHog::MaterialType::Multiply:
                mat->blendMode = engine::BlendMode::Multiply;
                break;
            default:
                break;
        }
    }
    return mat;
}

engine::Camera* MakeCamera(const char* name, engine::GameObject* parent, int layer, float halfHeight,
                           float depth) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition({0.f, 0.f, -10.f});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = halfHeight;
    // One bit per layer, so the camera sees its own picture and not the other: layer 5 would give
    // mask 32. The layer must lie in 0 to 31.
    camera->cullingMask = 1u << layer;
    camera->depth = depth;
    return camera;
}

// Builds one copy of the picture under its own root: the background, then an object per group with
// a child per layer. Sprites are found with at(), which throws on an unknown name, so every sprite
// the file refers to must be in its sprite list.
HogWorld* BuildPicture(engine::Scene& scene, const char* name, int layer, const LocationSceneFile& file,
                       const SpriteMap& sprites,
                       std::map<PhotoshopHog::MaterialType, std::shared_ptr<engine::Material>>& materials) {
    engine::GameObject* root = scene.CreateRoot(name);
    auto* world = root->AddComponent<HogWorld>();
    world->Pairs = file.Pairs;
    world->PairsMode = file.PairsMode;
    world->BackSprite = sprites.at(file.BackgroundSprite);

    engine::GameObject* background = engine::GameObject::Create("Background", root);
    background->transform().SetPosition(file.BackgroundPosition);
    background->AddComponent<engine::SpriteRenderer>(world->BackSprite)->sortingOrder =
        file.BackgroundSortingOrder;

    for (const auto& g : file.Groups) {
        engine::GameObject* go = engine::GameObject::Create(g.Name, root);
        auto* group = go->AddComponent<HogGroup>();
        group->Init(g.Type, g.Difficulty, g.Variant, g.ID);
        for (const auto& l : g.Layers) {
            engine::GameObject* layerGO = engine::GameObject::Create(l.Name, go);
            layerGO->transform().SetPosition(l.Position);
            // A layer with no sprite still gets its object and joins the group; it just has no
            // renderer.
            if (!l.Sprite.empty()) {
                auto* renderer = layerGO->AddComponent<engine::SpriteRenderer>(sprites.at(l.Sprite));
                renderer->sortingOrder = l.SortingOrder;
                if (auto mat = MaterialFor(l.Material, materials)) renderer->SetSharedMaterial(mat);
            }
            group->AddLayer(l.Type, layerGO, g.Name);
        }
        if (g.Icon) group->SetIcon(sprites.at(*g.Icon));
        if (g.Collision) {
            const auto& c = *g.Collision;
            group->SetHitData(c.Type, BitArrayN(c.MaskLength, c.Mask), c.MaskWidth, c.Rect);
        }
        world->Groups.push_back(group);
    }
    // Done last because the recursion reaches only children that already exist. This layer is what
    // the matching camera's culling mask selects.
    root->SetLayerRecursively(layer);
    return world;
}

// Returns false in every case, so a caller can report and leave in one statement. The error
// pointer may be null; the text is logged either way.
bool Failure(const std::string& text, std::string* error) {
    engine::Log::Error(text);
    if (error) *error = text;
    return false;
}
}  // namespace

std::string LocationSceneLoader::DefaultAssetsFolder() {
    return engine::AssetFolder::Path();
}

// Folder "assets" and id "park_1" give assets/levels/park_1/park_1.level.json. ReadLevelNow puts
// the same path together from the levels folder, so the two must change together.
std::string LocationSceneLoader::ScenePath(const std::string& assetsFolder, const std::string& locationId) {
    return assetsFolder + "/levels/" + locationId + "/" + locationId + ".level.json";
}

// The id serves as both a folder and a file name, hence no separators, dots or capitals: "park_1"
// passes, "Park-1" stops at the P. The length must be 1 to 64.
bool LocationSceneLoader::IsValidLocationId(const std::string& locationId) {
    if (locationId.empty() || locationId.size() > 64) return false;
    for (char c : locationId)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// A baked atlas that cannot be read costs only a warning, because the PNG is then tried. The
// caller must still test the result for null.
std::shared_ptr<engine::Texture> LocationSceneLoader::LoadAtlas(const std::string& levelFolder,
                                                                const LocationSceneFile& file) {
    if (!file.AtlasBaked.empty()) {
        // The baked atlas decodes several times faster than the PNG; the PNG stays the reference copy.
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        std::string problem;
        if (engine::BakedTexture::Read(levelFolder + "/" + file.AtlasBaked, w, h, pixels, problem))
            return std::make_shared<engine::Texture>(std::move(pixels), w, h);
        engine::Log::Warning(file.Path + ": Atlas.Baked: " + problem + "; reading " + file.AtlasImage +
                             " instead");
    }
    return engine::Texture::LoadPng(levelFolder + "/" + file.AtlasImage);
}

namespace {

// Runs on the caller's thread or on the prefetch thread, and hands everything back in the returned
// value. Without File, Problem holds the reader's message; with File but no Atlas, it names the
// image.
LocationSceneLoader::LevelFiles ReadLevelNow(const std::string& levelsFolder, const std::string& locationId) {
    LocationSceneLoader::LevelFiles level;
    const std::string path = levelsFolder + "/" + locationId + "/" + locationId + ".level.json";
    level.File = LocationSceneFile::Read(path, locationId, level.Problem);
    if (!level.File) return level;
    level.Atlas = LocationSceneLoader::LoadAtlas(levelsFolder + "/" + locationId, *level.File);
    if (!level.Atlas) level.Problem = path + ": Atlas.Image: cannot read " + level.File->AtlasImage;
    return level;
}

// The one level read ahead, and where from.
struct PrefetchedLevel {
    // The levels folder, not the assets folder above it. ReadLevel compares both strings exactly,
    // so Prefetch must be given the text Build forms, assetsFolder + "/levels"; a trailing slash
    // would make it a different level.
    std::string folder, id;
    // Valid while a read has been started and not yet collected.
    std::future<LocationSceneLoader::LevelFiles> files;
};
// Created on first use and kept until the program exits, where destroying the future waits for a
// read still running.
PrefetchedLevel& Prefetched() {
    static PrefetchedLevel prefetched;
    return prefetched;
}

}  // namespace

LocationSceneLoader::LevelFiles LocationSceneLoader::ReadLevel(const std::string& levelsFolder,
                                                               const std::string& locationId) {
    PrefetchedLevel& p = Prefetched();
    if (p.files.valid()) {
        // Blocks until the read is done and leaves the slot empty. A level that doesn't match is
        // dropped and the wanted one read afresh; a matching one is returned even if it failed,
        // without a second try.
        LevelFiles level = p.files.get();
        if (p.folder == levelsFolder && p.id == locationId) return level;
    }
    return ReadLevelNow(levelsFolder, locationId);
}

void LocationSceneLoader::Prefetch(const std::string& levelsFolder, const std::string& locationId) {
    PrefetchedLevel& p = Prefetched();
    // Otherwise the new read would start while the old one was still running, since the old future
    // is released only by the assignment below.
    if (p.files.valid()) p.files.wait();
    p.folder = levelsFolder;
    p.id = locationId;
    // The async policy makes the read start at once; the default one may put it off until get().
    // The strings are copied for the thread, so the caller's may go away.
    p.files = std::async(std::launch::async, ReadLevelNow, levelsFolder, locationId);
}

bool LocationSceneLoader::Build(engine::Scene& scene, const std::string& assetsFolder,
                                const std::string& locationId, Result* result, std::string* error) {
    if (!IsValidLocationId(locationId)) return Failure("Level id not valid <" + locationId + ">", error);
    LevelFiles level = ReadLevel(assetsFolder + "/levels", locationId);
    if (!level.File || !level.Atlas) return Failure(level.Problem, error);
    return Build(scene, *level.File, level.Atlas, assetsFolder + "/levels/common", result, error);
}

bool LocationSceneLoader::Build(engine::Scene& scene, const LocationSceneFile& file,
                                std::shared_ptr<engine::Texture> atlas, const std::string& commonFolder,
                                Result* result, std::string* error) {
    if (!atlas) return Failure(file.Path + ": Atlas.Image: no texture", error);
    // Sprite rectangles are in pixels of the declared size, so an image of another size would be
    // cut in the wrong places.
    if (atlas->width() != file.AtlasWidth || atlas->height() != file.AtlasHeight)
        return Failure(file.Path + ": Atlas: the image is " + std::to_string(atlas->width()) + " x " +
                           std::to_string(atlas->height()) + ", the file says " +
                           std::to_string(file.AtlasWidth) + " x " + std::to_string(file.AtlasHeight),
                       error);
    std::string problem;
    std::optional<LocationEffects> effects = LocationEffects::Load(commonFolder, problem);
    if (!effects) return Failure(problem, error);

    // One texture and one set of sprites for both pictures.
    atlas->SetName(file.AtlasImage);
    SpriteMap sprites;
    for (const auto& s : file.Sprites) {
        // The file measures y down from the top edge, while the rectangle wants its lower-left
        // corner measured up from the bottom. With an atlas 1024 high, a sprite at Y 100 and 50
        // high starts at 1024 - 100 - 50 = 874.
        const engine::Rect rect(static_cast<float>(s.X),
                                static_cast<float>(file.AtlasHeight - s.Y - s.Height),
                                static_cast<float>(s.Width), static_cast<float>(s.Height));
        auto sprite = engine::Sprite::Create(atlas, rect, s.Pivot, file.PixelsPerUnit, s.Name);
        sprite->SetPacked(true);
        sprites[s.Name] = std::move(sprite);
    }

    // The whole tree is assembled first and woken afterwards, so every component wakes with its fields set
    // (inside a scene builder the scene manager does the waking).
    const bool wake = !engine::Lifecycle::Suspended();
    engine::GameObject* location = nullptr;
    LocationAPI* registry = nullptr;
    HogWorld* world = nullptr;
    HogWorld* world2 = nullptr;
    HogLocalizationConfig* names = nullptr;
    HogIcons* icons = nullptr;
    {
        engine::Lifecycle::Suspend suspend;
        location = scene.CreateRoot("LocationAPI");
        registry = location->AddComponent<LocationAPI>();
        // The orthographic size is half the visible height, so a Height of 20 gives 10 and the
        // picture fills the view from top to bottom.
        const float halfHeight = static_cast<float>(file.Height) * 0.5f;
        registry->CameraWorld = MakeCamera("CameraWorld", location, LayerWorld, halfHeight, 0.f);
        registry->CameraWorld2 = MakeCamera("CameraWorld2", location, LayerWorld2, halfHeight, 1.f);
        engine::GameObject* canvasGO = engine::GameObject::Create("Canvas", location);
        auto* canvasRect = canvasGO->AddComponent<engine::RectTransform>();
        auto* canvas = canvasGO->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
        registry->CanvasRect = canvasRect;
        effects->Apply(location, *registry);

        // Shared by both pictures but local to this call, so separate builds don't share
        // materials.
        std::map<PhotoshopHog::MaterialType, std::shared_ptr<engine::Material>> materials;
        world = BuildPicture(scene, "World", LayerWorld, file, sprites, materials);
        world2 = BuildPicture(scene, "World2", LayerWorld2, file, sprites, materials);
        world->CameraWorld = registry->CameraWorld;
        // Each world keeps its own camera in the same field, so the second one takes CameraWorld2
        // here.
        world2->CameraWorld = registry->CameraWorld2;

        // The items' names and icons, for screens that show items by name or picture.
        names = location->AddComponent<HogLocalizationConfig>();
        names->Items = file.ItemNames;
        icons = location->AddComponent<HogIcons>();
        // World alone is walked, as World2 comes from the same file and would add each icon again.
        // Items without an icon are skipped, so positions in Icons need not match those in Groups
        // or ItemNames.
        for (const auto& ref : world->Groups)
            if (const HogGroup* group = ref.Get();
                group && group->GroupType() == PhotoshopHog::GroupType::Item && group->Icon())
                icons->Icons.push_back(group->Icon());
    }
    if (wake)
        for (engine::GameObject* root : {location, world->gameObject(), world2->gameObject()})
            engine::Lifecycle::SyncTree(*root);
    // Filled only on success; after a failure the caller's Result is unchanged. The pointers refer
    // to components in the scene and are good only while those exist.
    if (result) {
        result->Registry = registry;
        result->World = world;
        result->World2 = world2;
        result->Pairs = file.Pairs;
        result->LocalizationConfig = names;
        result->Icons = icons;
    }
    return true;
}

void LocationSceneLoader::RegisterScene(const std::string& assetsFolder, const std::string& locationId) {
    // The strings are captured by value because the builder runs after this function has returned.
    // Build's return value is not passed on, so a failure shows only in the log.
    engine::SceneManager::Register(locationId, [assetsFolder, locationId](engine::Scene& scene) {
        Build(scene, assetsFolder, locationId);
    });
}

}  // namespace game
