// A baked level loads through the game's own level loader, and its taps land where the artwork draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/Scene.h"
#include "game/level/HogGroup.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationSceneLoader.h"
#include "tests/support/Harness.h"
#include "tools/levelbake/LevelBaker.h"

namespace fs = std::filesystem;

namespace {
// Bakes the small fixture level into <assets>/levels/tiny, with the shared effects beside it.
void BakeTinyLevel(const testing_support::TempDir& assets) {
    std::string error;
    const std::string fixtures = std::string(DIFFGAME_SOURCE_DIR) + "/tests/tools/levelbake/fixtures";
    ASSERT_TRUE(levelbake::LevelBaker::Bake(fixtures + "/tiny/level.json", assets.File("levels/tiny"), error))
        << error;
    fs::copy(fs::path(DIFFGAME_SOURCE_DIR) / "assets/levels/common", assets.File("levels/common"),
             fs::copy_options::recursive);
}
}  // namespace

TEST(BakedLevel, LoadsInTheGameAndHitsWhereTheArtworkDraws) {
    testing_support::Harness harness;
    testing_support::TempDir assets;
    BakeTinyLevel(assets);
    std::string error;

    bool ok = false;
    game::LocationSceneLoader::Result result;
    harness.BuildScene("tiny", [&](engine::Scene& s) {
        ok = game::LocationSceneLoader::Build(s, assets.path(), "tiny", &result, &error);
    });
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(result.World && result.World2);
    EXPECT_EQ(result.World->Groups.size(), 21u);
    EXPECT_EQ(result.World2->Groups.size(), 21u);

    // Artwork (x, y) is world (x - 256, 128 - y) in a 512 x 256 picture.
    auto world = [](float x, float y) { return engine::Vector2{x - 256.f, 128.f - y}; };
    game::HogGroup* triangle = result.World->GetItem("item_19");  // right angle at artwork (380, 215)
    game::HogGroup* bee = result.World->GetItem("bee");           // 30x30 at (20, 20), mask 40x40 at (15, 15)
    ASSERT_TRUE(triangle && bee);
    triangle->SetEnableCollision(true);
    bee->SetEnableCollision(true);
    EXPECT_TRUE(triangle->Check(world(385, 210)));
    EXPECT_FALSE(triangle->Check(world(405, 190)));  // inside the rectangle, outside the triangle
    EXPECT_TRUE(bee->Check(world(17, 17)));          // the mask reaches beyond the drawing
    EXPECT_FALSE(bee->Check(world(12, 17)));
}

TEST(BakedLevel, ADamagedBakedAtlasFallsBackToThePng) {
    testing_support::Harness harness;
    testing_support::TempDir assets;
    BakeTinyLevel(assets);
    std::string error;
    fs::resize_file(assets.File("levels/tiny/tiny.tex"), 40);  // cut short, as by a full disk

    bool ok = false;
    game::LocationSceneLoader::Result result;
    harness.BuildScene("tiny", [&](engine::Scene& s) {
        ok = game::LocationSceneLoader::Build(s, assets.path(), "tiny", &result, &error);
    });
    EXPECT_TRUE(ok) << error;
    EXPECT_TRUE(harness.log().ContainsFragment(engine::LogLevel::Warning, "Atlas.Baked"));
    ASSERT_TRUE(result.World);
    EXPECT_EQ(result.World->Groups.size(), 21u);
}
