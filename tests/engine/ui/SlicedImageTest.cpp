// Nine-slice images keep their corners at the sprite's own size at any rectangle size, and atlases
// resampled for a screen density keep colours clean at the edges of transparent pixels.

#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// 12x12: 4-pixel corners red (bottom-left), green (bottom-right), blue (top-left), yellow (top-right);
// grey edges, a black middle.
std::shared_ptr<Texture> CornerTexture() {
    auto t = std::make_shared<Texture>(12, 12, Color::Black());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool l = x < 4, r = x >= 8, b = y < 4, tp = y >= 8;
            Color c = Color::Black();
            if ((l || r) != (b || tp)) c = {0.5f, 0.5f, 0.5f, 1.f};
            if (l && b) c = {1, 0, 0, 1};
            if (r && b) c = {0, 1, 0, 1};
            if (l && tp) c = {0, 0, 1, 1};
            if (r && tp) c = {1, 1, 0, 1};
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

}  // namespace

class Sliced : public UiFixture {
protected:
    // Draws an image of `size` centred on the screen and returns the frame.
    std::shared_ptr<Texture> Draw(Vector2 size) {
        auto sprite = Sprite::Create(CornerTexture(), {0.5f, 0.5f}, 100.f);
        sprite->SetBorder({4, 4, 4, 4});
        Image* image = AddImage("panel", {0, 0}, size);
        image->sprite = sprite;
        image->type = ImageType::Sliced;
        auto device = SdlRenderDevice::CreateSoftware(800, 600);
        device->Clear(Color::Clear());
        Canvas::DrawAll(*device);
        return device->ReadPixels();
    }
    // A pixel of the frame counted from the screen's bottom-left.
    static Color At(const Texture& frame, int x, int y) { return frame.GetPixel(x, y); }
};

TEST_F(Sliced, CornersKeepTheirSizeWhenTheImageStretches) {
    auto frame = Draw({200, 100});  // x 300..500, y 250..350
    EXPECT_EQ(At(*frame, 300, 250), Color(1, 0, 0, 1));
    EXPECT_EQ(At(*frame, 303, 253), Color(1, 0, 0, 1));
    EXPECT_EQ(At(*frame, 305, 255), Color::Black()) << "past the corner lies the middle";
    EXPECT_EQ(At(*frame, 499, 250), Color(0, 1, 0, 1));
    EXPECT_EQ(At(*frame, 300, 349), Color(0, 0, 1, 1));
    EXPECT_EQ(At(*frame, 496, 346), Color(1, 1, 0, 1));
    EXPECT_EQ(At(*frame, 495, 345), Color::Black());
}

TEST_F(Sliced, BordersWiderThanTheImageShrinkTogether) {
    auto frame = Draw({6, 6});  // x 397..403, y 297..303: three pixels a corner
    EXPECT_EQ(At(*frame, 397, 297), Color(1, 0, 0, 1));
    EXPECT_EQ(At(*frame, 399, 299), Color(1, 0, 0, 1));
    EXPECT_EQ(At(*frame, 400, 297), Color(0, 1, 0, 1));
    EXPECT_EQ(At(*frame, 400, 300), Color(1, 1, 0, 1));
}

TEST(Resampled, AveragesByAreaWithoutDarkeningTransparentEdges) {
    auto t = std::make_shared<Texture>(4, 2, Color::Clear());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) t->SetPixel(x, y, {1, 0, 0, 1});
    t->SetPixel(3, 1, {0, 0, 1, 1});
    t->Apply();
    auto half = t->Resampled(0.5f);
    ASSERT_EQ(half->width(), 2);
    ASSERT_EQ(half->height(), 1);
    EXPECT_EQ(half->GetPixel(0, 0), Color(1, 0, 0, 1));
    const Color edge = half->GetPixel(1, 0);
    EXPECT_EQ(edge.b, 1.f) << "transparent pixels lend no black to the colour";
    EXPECT_NEAR(edge.a, 0.25f, 0.01f);
}

TEST(Resampled, AnAtlasKeepsItsSpritesUnitsAndBorders) {
    testing_support::Harness h;
    auto texture = std::make_shared<Texture>(64, 32, Color::White());
    auto atlas = SpriteAtlas::FromJson(
        R"({"pixelsPerUnit": 200, "sprites": [
             {"name": "panel", "x": 8, "y": 4, "width": 40, "height": 20, "border": [8, 4, 8, 4]},
             {"name": "bad", "x": 0, "y": 0, "width": 8, "height": 8, "border": [6, 0, 6, 0]}]})",
        texture, "test");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "field 'border'"));
    auto small = atlas->Resampled(0.25f);
    auto sprite = small->GetSprite("panel");
    EXPECT_EQ(small->texture()->width(), 16);
    EXPECT_EQ(sprite->rect(), Rect(2, 1, 10, 5));
    EXPECT_EQ(sprite->border(), Vector4(2, 1, 2, 1));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 50.f);
    EXPECT_EQ(small->GetSprite("bad")->border(), Vector4());
}
