// A window skips a frame only when nothing it shows has changed: every kind of visible change moves the
// frame digest, an unchanged scene keeps it, and a frame read after a skipped one still holds the picture.
// On a device that keeps its picture a changed frame redraws only the changed box, to the same pixels.

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/FrameElements.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

class FrameDigest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        texture = std::make_shared<Texture>(8, 8, Color(1, 0, 0, 1));
        spriteObject = GameObject::Create("sprite");
        sprite = spriteObject->AddComponent<SpriteRenderer>(Sprite::Create(texture));
        GameObject* meshObject = GameObject::Create("mesh");
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->triangles = {0, 1, 2};
        meshRenderer = meshObject->AddComponent<MeshRenderer>();
        meshRenderer->mesh = mesh;
        image = AddImage("image", {-100, 0}, {50, 50});
        GameObject* labelObject = GameObject::Create("label", canvasObject);
        RectTransform::GetOrAdd(labelObject)->SetSizeDelta({200, 40});
        label = labelObject->AddComponent<Text>();
        label->SetText("Level 1");
    }
    void TearDown() override {
        RenderSystem::SetDevice(nullptr);
        UiFixture::TearDown();
    }
    static std::uint64_t Now() { return RenderSystem::FrameDigest(800, 600); }

    Camera* camera = nullptr;
    std::shared_ptr<Texture> texture;
    GameObject* spriteObject = nullptr;
    SpriteRenderer* sprite = nullptr;
    MeshRenderer* meshRenderer = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
};

TEST_F(FrameDigest, EveryVisibleChangeMovesItAndNothingElseDoes) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"camera moved",
         [&] {
             camera->transform().SetPosition({0.5f, 0, -10});
         }},
        {"camera zoomed", [&] { camera->orthographicSize = 3.f; }},
        {"camera viewport",
         [&] {
             camera->rect = {0.f, 0.f, 0.5f, 1.f};
         }},
        {"sprite tinted",
         [&] {
             sprite->color = {1, 1, 1, 0.5f};
         }},
        {"sprite flipped", [&] { sprite->flipX = true; }},
        {"sprite swapped",
         [&] {
             sprite->sprite = Sprite::Create(texture, {0, 0, 4, 4});
         }},
        {"sprite order", [&] { sprite->sortingOrder = 3; }},
        {"sprite hidden", [&] { sprite->SetEnabled(false); }},
        {"object deactivated", [&] { spriteObject->SetActive(false); }},
        {"object moved",
         [&] {
             spriteObject->transform().SetPosition({0, 0.25f, 0});
         }},
        {"object turned", [&] { spriteObject->transform().SetRotationZ(10.f); }},
        {"object scaled",
         [&] {
             spriteObject->transform().SetLocalScale({2, 2, 1});
         }},
        {"material tinted",
         [&] {
             sprite->material().SetColor({0, 1, 0, 1});
         }},
        {"material property", [&] { sprite->material().SetFloat("_Opacity", 0.5f); }},
        {"pixels changed", [&] { texture->SetPixel(1, 1, Color::White()), texture->Apply(); }},
        {"mesh vertex moved", [&] { meshRenderer->mesh->vertices[1].x = 2.f; }},
        {"mesh coloured", [&] { meshRenderer->mesh->colors.assign(3, Color(0, 0, 1, 1)); }},
        {"image tinted",
         [&] {
             image->color = {0, 0, 1, 1};
         }},
        {"image filled", [&] { image->type = ImageType::Filled, image->fillAmount = 0.5f; }},
        {"image moved",
         [&] {
             image->rectTransform()->SetAnchoredPosition({-90, 0});
         }},
        {"image resized",
         [&] {
             image->rectTransform()->SetSizeDelta({60, 50});
         }},
        {"image hidden", [&] { image->gameObject()->SetActive(false); }},
        {"label text", [&] { label->SetText("Level 2"); }},
        {"label size", [&] { label->fontSize = 20.f; }},
        {"label aligned", [&] { label->alignment = TextAlignment::UpperLeft; }},
        {"group faded", [&] { canvasObject->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"canvas scaled", [&] { canvas->scaleFactor = 2.f; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        const std::uint64_t before = Now();
        EXPECT_EQ(Now(), before) << "an unchanged scene keeps its digest";
        change();
        EXPECT_NE(Now(), before);
    }
    EXPECT_NE(RenderSystem::FrameDigest(800, 600), RenderSystem::FrameDigest(801, 600)) << "screen size";
}

TEST_F(FrameDigest, AWindowDrawsOnlyChangedFramesAndAReadFrameIsAlwaysWhole) {
    auto device = SdlRenderDevice::CreateSoftware(800, 600);
    RenderSystem::SetDevice(device.get());
    RenderSystem::RequestRedraw();
    EXPECT_TRUE(RenderSystem::DrawFrameIfChanged()) << "the first frame";
    const auto drawn = device->ReadPixels();
    EXPECT_FALSE(RenderSystem::DrawFrameIfChanged()) << "nothing changed";
    EXPECT_FALSE(RenderSystem::frameDrawn());

    // A read after a skipped frame draws it first: a presented window's back buffer holds no picture.
    device->Clear(Color(1, 0, 1, 1));
    const auto read = RenderSystem::ReadFrame();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixels(), drawn->pixels());

    image->color = {0, 0, 1, 1};
    EXPECT_TRUE(RenderSystem::DrawFrameIfChanged());
    EXPECT_FALSE(RenderSystem::DrawFrameIfChanged());
    RenderSystem::RequestRedraw();
    EXPECT_TRUE(RenderSystem::DrawFrameIfChanged()) << "an exposed window asks for a redraw";

    // An overlay that cannot say what it draws is drawn every frame.
    int drawnOverlays = 0;
    const int token = RenderSystem::AddOverlay(200, [&](RenderDevice&) { ++drawnOverlays; });
    EXPECT_TRUE(RenderSystem::DrawFrameIfChanged());
    EXPECT_TRUE(RenderSystem::DrawFrameIfChanged());
    EXPECT_EQ(drawnOverlays, 2);
    RenderSystem::RemoveOverlay(token);
}

TEST_F(FrameDigest, AModalLayerSettlesIntoSkippedFrames) {
    auto device = SdlRenderDevice::CreateSoftware(800, 600);
    RenderSystem::SetDevice(device.get());
    Image* veil = AddImage("veil", {0, 0}, {800, 600});
    veil->color = {0, 0, 0, 0.5f};
    auto* backdrop = veil->gameObject()->AddComponent<Backdrop>();
    RenderSystem::RequestRedraw();
    RenderSystem::DrawFrameIfChanged();
    backdrop->SetFreeze(true);
    int drawnFrames = 0;
    for (int i = 0; i < 10; ++i) drawnFrames += RenderSystem::DrawFrameIfChanged() ? 1 : 0;
    EXPECT_TRUE(backdrop->HasStill()) << "the still is taken while frames are still drawn";
    EXPECT_LE(drawnFrames, 3);
    EXPECT_FALSE(RenderSystem::DrawFrameIfChanged());
}

TEST_F(FrameDigest, AChangedPartRedrawnAloneLooksAsAWholeRedraw) {
    // Pictures with content, so a stale pixel shows: the camera's sprite and two overlapping images.
    auto shared = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) shared->SetPixel(x, y, Color(x / 63.f, y / 63.f, 0.5f, 1.f));
    shared->Apply();
    Image* other = nullptr;
    const std::vector<std::tuple<std::string, std::function<void()>, bool>> changes = {
        // name, change, whether it may be drawn as a part
        {"image tinted",
         [&] {
             image->color = {0, 0, 1, 0.5f};
         },
         true},
        {"image moved",
         [&] {
             image->rectTransform()->SetAnchoredPosition({-80, 10});
         },
         true},
        {"image turned", [&] { image->transform().SetRotationZ(20.f); }, true},
        {"image hidden", [&] { image->gameObject()->SetActive(false); }, true},
        {"image raised above the other", [&] { image->gameObject()->SetSiblingIndex(99); }, false},
        {"label retold", [&] { label->SetText("Level 22 of many, overflowing"); }, true},
        {"sprite moved",
         [&] {
             spriteObject->transform().SetPosition({0.5f, 0.25f, 0});
         },
         true},
        {"sprite shown", [&] { spriteObject->SetActive(true); }, true},
        {"mesh vertex moved", [&] { meshRenderer->mesh->vertices[1].x = 2.f; }, true},
        {"camera moved",
         [&] {
             camera->transform().SetPosition({0.3f, 0, -10});
         },
         false},
    };
    for (const auto& [name, change, asPart] : changes) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        sprite->sprite = Sprite::Create(shared);
        if (name == "sprite shown") spriteObject->SetActive(false);
        other = AddImage("other", {-70, 10}, {50, 50});
        other->color = {1, 1, 0, 0.7f};
        image->sprite = Sprite::Create(shared);
        auto device = SdlRenderDevice::CreateSoftware(800, 600);
        RenderSystem::SetDevice(device.get());
        RenderSystem::RequestRedraw();
        ASSERT_TRUE(RenderSystem::DrawFrameIfChanged());
        change();
        ASSERT_TRUE(RenderSystem::DrawFrameIfChanged());
        int x, y, w, hgt;
        RenderSystem::DrawnBox(x, y, w, hgt);
        EXPECT_EQ(w * hgt < 800 * 600, asPart) << "box " << x << "," << y << " " << w << "x" << hgt;
        const auto part = device->ReadPixels();
        RenderSystem::RequestRedraw();
        ASSERT_TRUE(RenderSystem::DrawFrameIfChanged());
        const auto whole = device->ReadPixels();
        ASSERT_TRUE(part && whole);
        EXPECT_TRUE(part->pixels() == whole->pixels());
        RenderSystem::SetDevice(nullptr);
    }
}

TEST(FrameElementsTest, TheChangedBoxCoversWhatChangedAndNothingElse) {
    int a = 0, b = 0, c = 0;
    const auto frame = [&](std::vector<std::tuple<const void*, std::uint64_t, Rect>> parts, int whole = 0) {
        FrameElements f;
        f.Reset(100, 100);
        f.whole().Add(whole);
        for (const auto& [key, digest, rect] : parts) f.Add(key, nullptr, digest, rect);
        return f;
    };
    const auto before = frame({{&a, 1, {10, 10, 10, 10}}, {&b, 1, {50, 50, 10, 10}}, {&c, 1, {0, 0, 0, 0}}});
    FrameElements::PixelBox box;
    ASSERT_TRUE(before.ChangedSince(before, box));
    EXPECT_TRUE(box.empty());
    // b changed: its box, y down, a pixel wider on each side.
    ASSERT_TRUE(
        frame({{&a, 1, {10, 10, 10, 10}}, {&b, 2, {50, 50, 10, 10}}, {&c, 1, {}}}).ChangedSince(before, box));
    EXPECT_EQ(box, (FrameElements::PixelBox{49, 39, 61, 51}));
    // a moved: where it was and where it is.
    ASSERT_TRUE(
        frame({{&a, 1, {30, 10, 10, 10}}, {&b, 1, {50, 50, 10, 10}}, {&c, 1, {}}}).ChangedSince(before, box));
    EXPECT_EQ(box, (FrameElements::PixelBox{9, 79, 41, 91}));
    // b gone, or an empty part changed: b's box, then nothing.
    ASSERT_TRUE(frame({{&a, 1, {10, 10, 10, 10}}, {&c, 1, {}}}).ChangedSince(before, box));
    EXPECT_EQ(box, (FrameElements::PixelBox{49, 39, 61, 51}));
    ASSERT_TRUE(
        frame({{&a, 1, {10, 10, 10, 10}}, {&b, 1, {50, 50, 10, 10}}, {&c, 7, {}}}).ChangedSince(before, box));
    EXPECT_TRUE(box.empty());
    // Whole redraws: another order, the whole-frame state, a part added twice.
    EXPECT_FALSE(
        frame({{&b, 1, {50, 50, 10, 10}}, {&a, 1, {10, 10, 10, 10}}, {&c, 1, {}}}).ChangedSince(before, box));
    EXPECT_FALSE(frame({{&a, 1, {10, 10, 10, 10}}, {&b, 1, {50, 50, 10, 10}}, {&c, 1, {}}}, 1)
                     .ChangedSince(before, box));
    EXPECT_FALSE(frame({{&a, 1, {10, 10, 10, 10}}, {&a, 1, {10, 10, 10, 10}}}).ChangedSince(before, box));
}
