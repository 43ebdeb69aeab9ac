#pragma once
// The level description record of one layered artwork: its groups in drawing order and their layers.
// The level builder reads these records; at run time the game only uses the groups built from them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PhotoshopHog {
public:
    enum class GroupType : std::int32_t { Element = 0, Item = 1 };
    enum class LayerType : std::int32_t { Image = 0, Cover = 1, Shadow = 2, Mask = 3, Count = 4 };
    enum class MaterialType : std::int32_t { Standard = 0, Solid = 1, Add = 2, Multiply = 3 };
    enum class CollisionType : std::int32_t { None = 0, Pixel = 1, Box = 2 };

    struct Layer {
        PhotoshopHog::LayerType LayerType = PhotoshopHog::LayerType::Image;
        std::string Name;
        float X = 0.f;  // placement in the artwork
        float Y = 0.f;
        float Width = 0.f;  // size in the artwork
        float Height = 0.f;
        PhotoshopHog::MaterialType MaterialType = PhotoshopHog::MaterialType::Standard;
        std::string MaterialName;  // material the layer is drawn with
        PhotoshopHog::CollisionType CollisionType = PhotoshopHog::CollisionType::None;
        std::int32_t Index = -1;  // -1 in a new record
    };

    struct Group {
        PhotoshopHog::GroupType GroupType = PhotoshopHog::GroupType::Element;
        std::string Name;
        std::string ID;  // the group ID the pictures match items by
        std::vector<Layer> Layers;
        std::int32_t Difficulty = 0;
        std::int32_t Variant = 0;

        /// True when any layer is a Mask layer (false for no layers).
        bool HasMaskLayer() const;
    };

    std::string Name;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Pairs = false;         // a pair level
    std::vector<Group> Groups;  // in drawing order

    /// The text form of an enumeration member ("Item", "Shadow", "Pixel", ...).
    static const char* ToString(GroupType value);
    static const char* ToString(LayerType value);
    static const char* ToString(MaterialType value);
    static const char* ToString(CollisionType value);
    /// The member named by `text`, or none when it names no member (Count is not a layer kind).
    static std::optional<GroupType> ParseGroupType(std::string_view text);
    static std::optional<LayerType> ParseLayerType(std::string_view text);
    static std::optional<MaterialType> ParseMaterialType(std::string_view text);
    static std::optional<CollisionType> ParseCollisionType(std::string_view text);
};

}  // namespace game
