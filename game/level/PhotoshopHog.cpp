/*
 * Converts the record's four enumerations to and from their text names and tells whether a group
 * has a mask. One table per enumeration holds the names, and both directions scan that same table,
 * so a name found there parses back to the same member. The tables and the two lookup templates
 * are local to this source file and hold no changing state.
 */
#include "game/level/PhotoshopHog.h"

#include <algorithm>
#include <array>
#include <utility>

namespace game {

namespace {
// Searches from the first row by exact, case-sensitive comparison: "Item" gives Item, while "item"
// or an empty text gives none.
template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::pair<const char*, E>, N>& table, std::string_view text) {
    for (const auto& [name, value] : table)
        if (text == name) return value;
    return std::nullopt;
}
// The reverse search. The result points to a string literal, so callers must not free it; a value
// outside the table, such as one cast from an unknown number, gives "?".
template <class E, std::size_t N>
const char* NameOf(const std::array<std::pair<const char*, E>, N>& table, E value) {
    for (const auto& [name, v] : table)
        if (v == value) return name;
    return "?";
}

constexpr std::array<std::pair<const char*, PhotoshopHog::GroupType>, 2> kGroupTypes{{
    {"Element", PhotoshopHog::GroupType::Element},
    {"Item", PhotoshopHog::GroupType::Item},
}};
constexpr std::array<std::pair<const char*, PhotoshopHog::LayerType>, 4> kLayerTypes{{
    {"Image", PhotoshopHog::LayerType::Image},
    {"Cover", PhotoshopHog::LayerType::Cover},
    {"Shadow", PhotoshopHog::LayerType::Shadow},
    {"Mask", PhotoshopHog::LayerType::Mask},
}};
constexpr std::array<std::pair<const char*, PhotoshopHog::MaterialType>, 4> kMaterialTypes{{
    {"Standard", PhotoshopHog::MaterialType::Standard},
    {"Solid", PhotoshopHog::MaterialType::Solid},
    {"Add", PhotoshopHog::MaterialType::Add},
    {"Multiply", PhotoshopHog::MaterialType::Multiply},
}};
constexpr std::array<std::pair<const char*, PhotoshopHog::CollisionType>, 3> kCollisionTypes{{
    {"None", PhotoshopHog::CollisionType::None},
    {"Pixel", PhotoshopHog::CollisionType::Pixel},
    {"Box", PhotoshopHog::CollisionType::Box},
}};
}  // namespace

bool PhotoshopHog::Group::HasMaskLayer() const {
    return std::any_of(Layers.begin(), Layers.end(),
                       [](const Layer& l) { return l.LayerType == PhotoshopHog::LayerType::Mask; });
}

const char* PhotoshopHog::ToString(GroupType value) {
    return NameOf(kGroupTypes, value);
}
const char* PhotoshopHog::ToString(LayerType value) {
    // Count has no row in the table, so it is named here; the lookup alone would give "?".
    return value == LayerType::Count ? "Count" : NameOf(kLayerTypes, value);
}
const char* PhotoshopHog::ToString(MaterialType value) {
    return NameOf(kMaterialTypes, value);
}
const char* PhotoshopHog::ToString(CollisionType value) {
    return NameOf(kCollisionTypes, value);
}

std::optional<PhotoshopHog::GroupType> PhotoshopHog::ParseGroupType(std::string_view text) {
    return Parse(kGroupTypes, text);
}
std::optional<PhotoshopHog::LayerType> PhotoshopHog::ParseLayerType(std::string_view text) {
    return Parse(kLayerTypes, text);
}
std::optional<PhotoshopHog::MaterialType> PhotoshopHog::ParseMaterialType(std::string_view text) {
    return Parse(kMaterialTypes, text);
}
std::optional<PhotoshopHog::CollisionType> PhotoshopHog::ParseCollisionType(std::string_view text) {
    return Parse(kCollisionTypes, text);
}

}  // namespace game
