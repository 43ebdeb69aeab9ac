// The UI kit bakes into one atlas the engine loads: every sprite of the manifest, borders at the bake's
// scale; a manifest that names a file outside its folder is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/SpriteAtlas.h"
#include "tests/support/Harness.h"
#include "tools/uibake/UiBaker.h"

namespace {
const std::string kManifest = std::string(DIFFGAME_SOURCE_DIR) + "/content/ui/kit.json";
}

TEST(UiBaker, TheKitBakesIntoOneAtlasWithItsBorders) {
    // Created before the bake, so that its log also holds errors written while baking and loading;
    // they are counted at the end of the test.
    testing_support::Harness h;
    testing_support::TempDir out;
    std::string error;
    uibake::UiBaker::Stats stats;
    ASSERT_TRUE(uibake::UiBaker::Bake(kManifest, out.path(), error, &stats)) << error;
    auto atlas = engine::SpriteAtlas::Load(out.File("ui.json"));
    ASSERT_TRUE(atlas);
    std::ifstream f(kManifest);
    const nlohmann::json manifest = nlohmann::json::parse(f);
    // The expected number comes from the manifest itself, so the kit can grow without a change
    // here.
    EXPECT_EQ(stats.Sprites, static_cast<int>(manifest["sprites"].size()));
    for (const auto& s : manifest["sprites"]) {
        auto sprite = atlas->GetSprite(s["name"].get<std::string>());
        ASSERT_TRUE(sprite) << s["name"];
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 200.f);
        if (s.contains("border")) {
            // The manifest gives borders in SVG units and the atlas has 2 pixels a unit, so a
            // border of 12 must come back as 24.
            const auto& b = s["border"];
            EXPECT_EQ(sprite->border(), engine::Vector4(b[0].get<float>() * 2, b[1].get<float>() * 2,
                                                        b[2].get<float>() * 2, b[3].get<float>() * 2));
        }
    }
    EXPECT_EQ(atlas->GetSprite("panel")->rect().width, 320.f) << "a 160-unit SVG at 2 pixels a unit";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(UiBaker, FilesOutsideTheKitFolderAreRefused) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("kit.json"))
        << R"({"scale": 2, "sprites": [{"name": "x", "file": "../secret.svg"}]})";
    std::string error;
    EXPECT_FALSE(uibake::UiBaker::Bake(dir.File("kit.json"), dir.File("out"), error));
    // The refusal has to name the entry by index and name, and the field at fault, because a false
    // result alone could come from some other error.
    EXPECT_NE(error.find("sprites[0] <x>: file"), std::string::npos) << error;
}
