// The title artwork: which bake a screen takes, how it is reduced to the screen's size, and the bakes
// the build made cover the screens the game is played on.

#include <gtest/gtest.h>

#include "engine/render/BakedTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/RoundedBox.h"
#include "game/flow/TitleArt.h"
#include "tests/support/Harness.h"

using game::TitleArt;

TEST(TitleArt, TheSmallestBakeThatCoversTheScreenElseTheLargest) {
    const std::vector<TitleArt::Bake> bakes = {
        {1152, 480, "a", {}}, {1728, 720, "b", {}}, {2592, 1080, "c", {}}};
    EXPECT_EQ(TitleArt::Choose(bakes, 480)->File, "a");
    EXPECT_EQ(TitleArt::Choose(bakes, 481)->File, "b");
    EXPECT_EQ(TitleArt::Choose(bakes, 1080)->File, "c");
    EXPECT_EQ(TitleArt::Choose(bakes, 4000)->File, "c");
    EXPECT_EQ(TitleArt::Choose({}, 100), nullptr);
}

TEST(TitleArt, ReductionAveragesTheCoveredAreaAndCropsTheMiddle) {
    // 4x2: left half opaque red and clear, right half blue and green.
    const std::vector<std::uint8_t> src = {
        255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 255,  //
        255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 255,  //
    };
    const auto half = TitleArt::Reduce(src, 4, 2, 2, 1, 2, 1);
    // A clear pixel takes nothing from its colour, only from the alpha.
    EXPECT_EQ(std::vector<std::uint8_t>(half.begin(), half.begin() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 128}));
    EXPECT_EQ(std::vector<std::uint8_t>(half.begin() + 4, half.end()),
              (std::vector<std::uint8_t>{0, 128, 128, 255}));
    // Same size: the middle two columns as they are.
    const auto crop = TitleArt::Reduce(src, 4, 2, 4, 2, 2, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(crop.begin(), crop.begin() + 8),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 255, 255}));
}

// Every screen shape from 4:3 to 21:9 gets the artwork at its exact size, with nothing enlarged.
namespace {

// A title scene with the built artwork, one frame on.
TitleArt* ShowTitle(testing_support::Harness& h) {
    TitleArt* art = nullptr;
    h.BuildScene("Title", [&](engine::Scene& s) {
        engine::GameObject* go = s.CreateRoot("Art");
        engine::RectTransform::GetOrAdd(go);
        go->AddComponent<engine::Image>();
        art = go->AddComponent<TitleArt>();
        art->Folder = TitleArt::DefaultFolder();
    });
    h.Step(1);
    return art;
}

}  // namespace

TEST(TitleArt, TheBuiltArtworkFillsScreensOfEveryShapeAtTheirSize) {
    testing_support::Harness h;
    for (auto [w, h2] :
         {std::pair{1920, 1080}, {1280, 720}, {2340, 1080}, {1024, 768}, {2560, 1080}, {800, 450}}) {
        engine::Screen::SetSize(w, h2);
        TitleArt* art = ShowTitle(h);
        const auto& sprite = art->GetComponent<engine::Image>()->sprite;
        ASSERT_TRUE(sprite) << w << "x" << h2;
        EXPECT_EQ(sprite->rect().width, static_cast<float>(w));
        EXPECT_EQ(sprite->rect().height, static_cast<float>(h2));
        EXPECT_TRUE(sprite->texture()->isOpaque());
        // Shown pixel for pixel: the texture is the screen's size (the middle of a bake of the size the
        // screen needs, or a bake reduced to it).
        EXPECT_EQ(sprite->texture()->width(), w) << w << "x" << h2;
        EXPECT_EQ(sprite->texture()->height(), h2) << w << "x" << h2;
        engine::SceneManager::Shutdown();
    }
    engine::Screen::Reset();
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

// The middle parts baked on their own for 16:9 screens are exactly the middle of their bakes, and such
// screens read them instead of cutting them out.
TEST(TitleArt, TheMiddlePartsBakedOnTheirOwnAreTheMiddleOfTheirBakes) {
    testing_support::Harness h;
    TitleArt manifest;
    manifest.Folder = TitleArt::DefaultFolder();
    ASSERT_TRUE(manifest.LoadManifest());
    for (const auto& [w, h2] : {std::pair{1280, 720}, {1920, 1080}}) {
        engine::Screen::SetSize(w, h2);
        const TitleArt::Bake* bake = TitleArt::Choose(manifest.Bakes(), h2);
        ASSERT_TRUE(bake);
        ASSERT_EQ(bake->Crops.size(), 1u) << w << "x" << h2;
        const TitleArt::Crop& crop = bake->Crops[0];
        EXPECT_EQ(crop.Width, w);
        int bw = 0, bh = 0, cw = 0, ch = 0;
        std::vector<std::uint8_t> middle, alone;
        std::string error;
        const auto window = [&](int bakeW, int bakeH) {
            return engine::BakedTexture::Window{(bakeW - w) / 2, 0, w, bakeH};
        };
        ASSERT_TRUE(engine::BakedTexture::ReadWindow(manifest.Folder + "/" + bake->File, window, bw, bh,
                                                     middle, error))
            << error;
        ASSERT_TRUE(engine::BakedTexture::Read(manifest.Folder + "/" + crop.File, cw, ch, alone, error))
            << error;
        EXPECT_EQ(cw, w);
        EXPECT_EQ(ch, bh);
        EXPECT_TRUE(middle == alone) << crop.File << " differs from the middle of " << bake->File;

        TitleArt* art = ShowTitle(h);
        const auto& sprite = art->GetComponent<engine::Image>()->sprite;
        ASSERT_TRUE(sprite);
        EXPECT_NE(sprite->texture()->name().find(crop.File), std::string::npos) << sprite->texture()->name();
        engine::SceneManager::Shutdown();
    }
    engine::Screen::Reset();
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 0);
}

TEST(RoundedBox, EdgesAreAntiAliasedAndTheOutlineSurroundsTheFill) {
    const engine::Color fill{1.f, 1.f, 1.f, 1.f}, ink{0.f, 0.f, 0.f, 1.f};
    auto t = game::RoundedBox::Draw(40, 20, 8.f, 2.f, fill, ink);
    ASSERT_EQ(t->width(), 40);
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.f);            // outside the rounded corner
    EXPECT_NEAR(t->GetPixel(20, 10).r, 1.f, 1e-6);  // the middle is fill
    EXPECT_NEAR(t->GetPixel(20, 0).r, 0.f, 1e-6);   // the bottom row is outline
    EXPECT_NEAR(t->GetPixel(20, 0).a, 1.f, 1e-6);
    const float edge = t->GetPixel(2, 2).a;  // on the corner's curve
    EXPECT_GT(edge, 0.f);
    EXPECT_LT(edge, 1.f);
}
