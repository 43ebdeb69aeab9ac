#pragma once
// The contents of one location scene file (docs/level-format.md): the atlas and its sprites, the
// background and every group with its layers and hit data. Plain data; no scene objects. The one reader
// and writer of the format: the game loads levels with it, levelbake writes them and levelcheck reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/PhotoshopHog.h"
#include "game/localization/LocalizedString.h"

namespace game {

class LocationSceneFile {
public:
    struct SpriteEntry {
        std::string Name;
        int X = 0, Y = 0, Width = 0, Height = 0;  // atlas pixels, top-left corner, y down
        engine::Vector2 Pivot{0.5f, 0.5f};        // normalised, (0, 0) the lower-left corner
    };
    struct LayerEntry {
        PhotoshopHog::LayerType Type = PhotoshopHog::LayerType::Image;
        std::string Name;
        std::string Sprite;  // empty: not drawn (mask layers)
        engine::Vector3 Position;
        int SortingOrder = 0;
        PhotoshopHog::MaterialType Material = PhotoshopHog::MaterialType::Standard;
        std::string MaterialName;  // the named material, when not empty
    };
    struct CollisionEntry {
        PhotoshopHog::CollisionType Type = PhotoshopHog::CollisionType::Pixel;
        engine::Rect Rect;  // world units, lower-left corner
        std::int32_t MaskWidth = 0;
        std::int32_t MaskLength = 0;
        std::vector<std::int32_t> Mask;
    };
    struct GroupEntry {
        std::string Name;
        std::string ID;
        PhotoshopHog::GroupType Type = PhotoshopHog::GroupType::Element;
        std::int32_t Difficulty = 0;
        std::int32_t Variant = 0;
        std::optional<std::string> Icon;  // none: the image layer's sprite
        std::vector<LayerEntry> Layers;
        std::optional<CollisionEntry> Collision;
    };

    std::string Path;     // the file read, for messages
    std::string Builder;  // the tool and version that wrote the file (informative; may be empty)
    std::string LocationID;
    int Width = 0;
    int Height = 0;
    bool Pairs = false;
    bool PairsMode = false;
    std::string AtlasImage;
    std::string AtlasBaked;  // the same pixels in the faster baked form, when the builder wrote it
    int AtlasWidth = 0;
    int AtlasHeight = 0;
    float PixelsPerUnit = 1.f;
    std::vector<SpriteEntry> Sprites;
    std::string BackgroundSprite;
    engine::Vector3 BackgroundPosition;
    int BackgroundSortingOrder = 0;
    std::vector<GroupEntry> Groups;
    std::vector<LocalizedString> ItemNames;  // the items' names, one text per language in LanguageType order

    /// Reads and checks a scene file; none, with `error` naming the file and the field, when it is
    /// unreadable or breaks the format. `expectedId` (when not empty) must equal LocationID.
    static std::optional<LocationSceneFile> Read(const std::string& path, const std::string& expectedId,
                                                 std::string& error);
    /// The same for text already in memory; `path` names it in messages.
    static std::optional<LocationSceneFile> Parse(const std::string& text, const std::string& path,
                                                  const std::string& expectedId, std::string& error);

    /// The file's text: every field above (Path aside), one sprite or group a line; the same contents give
    /// the same bytes. Parse reads it back to the same contents.
    std::string ToText() const;

    /// The sprite of that name, or null.
    const SpriteEntry* FindSprite(const std::string& name) const;
};

}  // namespace game
