#pragma once
// The level description record read from a level's level.json: the layered artwork's groups, in drawing
// order, and their layers, each naming where its pixels come from (an SVG file or one element of it).
// Placement and size are not read: the builder measures them from the rasterised artwork.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/level/PhotoshopHog.h"

namespace levelbake {

class LevelRecord {
public:
    // The kinds are the level format's own.
    using GroupType = game::PhotoshopHog::GroupType;
    using LayerType = game::PhotoshopHog::LayerType;
    using MaterialType = game::PhotoshopHog::MaterialType;
    using CollisionType = game::PhotoshopHog::CollisionType;

    struct Layer {
        LayerType Type = LayerType::Image;
        std::string Name;
        std::string SourceFile;     // path relative to the level folder, checked to stay inside it
        std::string SourceElement;  // element id without '#'; empty: the whole file
        MaterialType Material = MaterialType::Standard;
        std::string MaterialName;
        CollisionType Collision = CollisionType::None;
    };

    struct Group {
        GroupType Type = GroupType::Element;
        std::string Name;
        std::string ID;
        std::int32_t Difficulty = 0;
        std::int32_t Variant = 0;
        std::vector<Layer> Layers;

        /// The layer of this kind, or null.
        const Layer* Find(LayerType type) const;
        /// The collision the group gets: the Image layer's, else the Mask layer's, else None.
        CollisionType GroupCollision() const;
    };

    std::string Name;
    std::int32_t Width = 2048;
    std::int32_t Height = 1024;
    bool Pairs = false;
    std::vector<Group> Groups;  // drawing order; the first is the background

    /// Reads and validates a level.json; on failure returns none and sets `error` naming the file and group.
    static std::optional<LevelRecord> Read(const std::string& path, std::string& error);
    /// Parses level.json text; `path` is only used in messages.
    static std::optional<LevelRecord> Parse(const std::string& text, const std::string& path,
                                            std::string& error);

    /// The text form of an enumeration member ("Item", "Shadow", "Pixel", ...).
    static const char* ToString(GroupType value);
    static const char* ToString(LayerType value);
    static const char* ToString(MaterialType value);
    static const char* ToString(CollisionType value);
};

}  // namespace levelbake
