// Canvas scaling modes, screen-to-canvas conversion and anchored layout across a screen resize.

#include "tests/engine/ui/UiFixture.h"

using namespace engine;

TEST_F(UiFixture, CanvasScalingModes) {
    struct Case {
        const char* name;
        CanvasScaleMode mode;
        float factor;
        float match;
        int w, h;
        float scale;
    } cases[] = {
        {"constant 1", CanvasScaleMode::ConstantPixelSize, 1.f, 0.f, 800, 600, 1.f},
        {"constant 2", CanvasScaleMode::ConstantPixelSize, 2.f, 0.f, 800, 600, 2.f},
        {"reference size", CanvasScaleMode::ScaleWithScreenSize, 1.f, 0.5f, 1920, 1080, 1.f},
        {"two thirds", CanvasScaleMode::ScaleWithScreenSize, 1.f, 0.5f, 1280, 720, 2.f / 3.f},
        {"wide, match width", CanvasScaleMode::ScaleWithScreenSize, 1.f, 0.f, 2560, 1080, 2560.f / 1920.f},
        {"wide, match height", CanvasScaleMode::ScaleWithScreenSize, 1.f, 1.f, 2560, 1080, 1.f},
        {"wide, halfway", CanvasScaleMode::ScaleWithScreenSize, 1.f, 0.5f, 2560, 1080,
         std::sqrt(2560.f / 1920.f)},
    };
    canvas->referenceResolution = {1920, 1080};
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->scaleMode = c.mode;
        canvas->scaleFactor = c.factor;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.name;
        const Vector2 size = canvas->size();
        EXPECT_NEAR(size.x, c.w / c.scale, 1e-2f) << c.name;
        EXPECT_NEAR(size.y, c.h / c.scale, 1e-2f) << c.name;
        const Vector2 centre = canvas->ScreenToCanvas({c.w * 0.5f, c.h * 0.5f});
        EXPECT_NEAR(centre.x, 0.f, 1e-3f) << c.name;
        EXPECT_NEAR(centre.y, 0.f, 1e-3f) << c.name;
        const Vector2 corner = canvas->ScreenToCanvas({0, 0});
        EXPECT_NEAR(corner.x, -size.x * 0.5f, 1e-2f) << c.name;
        EXPECT_NEAR(corner.y, -size.y * 0.5f, 1e-2f) << c.name;
        // A UI element's world corners are screen pixels.
        canvas->UpdateLayout();
        Vector3 corners[4];
        canvas->rectTransform()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.w), 0.05f) << c.name;
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.h), 0.05f) << c.name;
    }
}

TEST_F(UiFixture, AnchorsKeepElementsInPlaceWhenTheScreenResizes) {
    Image* corner = AddImage("corner", {0, 0}, {100, 50});
    RectTransform* rt = corner->rectTransform();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetAnchoredPosition({-10, -10});
    Image* stretch = AddImage("stretch", {0, 0}, {0, 0});
    RectTransform* st = stretch->rectTransform();
    st->SetAnchors({0, 0}, {1, 1});
    st->SetSizeDelta({-20, -20});
    st->SetAnchoredPosition({0, 0});

    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_EQ(c[2], Vector3(790, 590, 0));
    EXPECT_EQ(c[0], Vector3(690, 540, 0));
    EXPECT_EQ(st->size(), Vector2(780, 580));

    Screen::SetSize(1000, 500);
    Canvas::UpdateAllLayouts();
    rt->GetWorldCorners(c);
    EXPECT_EQ(c[2], Vector3(990, 490, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -10));
    EXPECT_EQ(st->size(), Vector2(980, 480));
    st->GetWorldCorners(c);
    EXPECT_EQ(c[0], Vector3(10, 10, 0));

    // Local scale applies about the pivot.
    corner->transform().SetLocalScale({2, 2, 1});
    rt->GetWorldCorners(c);
    EXPECT_EQ(c[0], Vector3(790, 390, 0));
    EXPECT_TRUE(rt->ContainsScreenPoint({800, 400}));
}

TEST_F(UiFixture, ImageFillAndAspect) {
    auto tex = std::make_shared<Texture>(200, 100);
    Image* img = AddImage("img", {0, 0}, {100, 100});
    img->sprite = Sprite::Create(tex);
    img->preserveAspect = true;
    EXPECT_EQ(img->drawnRect(), Rect(-50, -25, 100, 50));
    img->preserveAspect = false;
    img->type = ImageType::Filled;
    img->fillAmount = 0.25f;
    EXPECT_EQ(img->drawnRect(), Rect(-50, -50, 25, 100));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), Vector2(200, 100));
}
