#pragma once
// A built location scene file read back for checks and measurements: picture size, atlas sprites,
// groups with their layers and hit masks (docs/level-format.md).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelbake/HitMask.h"

namespace levelbake {

class LocationFile {
public:
    struct SpriteRect {
        int X = 0, Y = 0, Width = 0, Height = 0;  // atlas pixels, top-left origin
        double PivotX = 0.5, PivotY = 0.5;        // from the lower-left corner
    };
    struct Layer {
        std::string Type;
        std::string Name;
        std::string Sprite;   // empty for a mask layer
        double X = 0, Y = 0;  // world position of the pivot
    };
    struct Group {
        std::string Name;
        std::string ID;
        bool Item = false;
        std::vector<Layer> Layers;
        std::string CollisionType;                          // empty: no hit area
        double RectX = 0, RectY = 0, RectW = 0, RectH = 0;  // world, lower-left corner
        int MaskWidth = 0;
        int MaskLength = 0;
        std::vector<std::int32_t> Mask;
    };

    std::string Path;
    std::string LocationID;
    int Width = 0;
    int Height = 0;
    bool Pairs = false;
    std::string AtlasImage;
    std::string AtlasBaked;
    int AtlasWidth = 0;
    int AtlasHeight = 0;
    std::map<std::string, SpriteRect> Sprites;
    std::string BackgroundSprite;
    std::vector<Group> Groups;

    /// Reads a scene file; none with `error` naming the file and the field when it is broken.
    static std::optional<LocationFile> Read(const std::string& path, std::string& error);
    /// Parses scene file text (`path` is used in messages).
    static std::optional<LocationFile> Parse(const std::string& text, const std::string& path,
                                             std::string& error);

    /// The group's hit area as a mask over artwork pixels (a Box fills its rectangle); empty without one.
    HitMask HitArea(const Group& group) const;
};

}  // namespace levelbake
