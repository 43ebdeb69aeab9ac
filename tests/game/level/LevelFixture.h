#pragma once
// A level built in code for the level-world tests: a registry with the shipped effects, one or two
// pictures with their cameras (1280 x 720 screen, world = screen - (640, 360)) and groups from plain
// descriptions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/HogGroup.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationAPI.h"
#include "tests/support/Harness.h"

namespace engine {
class Sprite;
}

namespace level_test {

using game::PhotoshopHog;

struct GroupDef {
    std::string name = {};
    PhotoshopHog::GroupType type = PhotoshopHog::GroupType::Item;
    engine::Rect rect;  // world units
    PhotoshopHog::CollisionType collision = PhotoshopHog::CollisionType::Box;
    std::vector<std::string> rows = {};  // mask rows as drawn, top row first; '#' is a set cell
    std::vector<PhotoshopHog::LayerType> layers = {PhotoshopHog::LayerType::Image};
    std::string id = {};  // empty: the name
};

/// The mask of `rows` (top row first) packed bottom row first, and its width.
game::BitArrayN MaskFromRows(const std::vector<std::string>& rows, int& width);

class LevelFixture : public ::testing::Test {
protected:
    LevelFixture();
    ~LevelFixture() override;

    /// Builds the registry and the pictures; `second` adds World2 with the same groups on layer 8.
    void BuildLevel(const std::vector<GroupDef>& groups, bool second = true);
    /// A screen point for a world point.
    static engine::Vector2 Screen(float worldX, float worldY) { return {worldX + 640.f, worldY + 360.f}; }
    /// Switches taps on for the item in both pictures.
    void EnableBoth(const std::string& key);

    testing_support::Harness harness;
    game::LocationAPI* registry = nullptr;
    game::HogWorld* world = nullptr;
    game::HogWorld* world2 = nullptr;
    std::shared_ptr<engine::Sprite> sprite;

private:
    game::HogWorld* MakeWorld(const char* name, int layer, const std::vector<GroupDef>& groups);
};

}  // namespace level_test
