// The layout helpers on the screens players have: 16:9 counts as wide, 4:3 as normal; a normal-screen
// clip takes over from the other settings; a background covers the view on both axes' limits; and a
// resize lays everything out again from the element as built.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Globals.h"
#include "game/play/UIBackImage.h"
#include "game/play/UIBackSprite.h"
#include "game/play/UILayout.h"
#include "tests/support/Harness.h"

namespace play_test {

using engine::GameObject;
using engine::RectTransform;

// Builds small scenes at a chosen screen size and checks how the layout helpers scale, resize and
// shift what is in them. The screen size is shared by all tests, so the fixture resets it at both
// ends. An element is laid out as its scene is built, and again on the next step after a resize,
// so a test sets the size first and then builds or steps. The world backdrop is the exception: its
// test calls Setup() by hand.
class ScreenLayoutTest : public testing::Test {
protected:
    ScreenLayoutTest() { engine::Screen::Reset(); }
    ~ScreenLayoutTest() override { engine::Screen::Reset(); }

    // A 200 x 100 element with a label, under a canvas, with a layout set up by `setup`.
    game::UILayout* Element(std::function<void(game::UILayout&)> setup) {
        game::UILayout* layout = nullptr;
        harness.BuildScene("Layout", [&](engine::Scene&) {
            GameObject* canvas = GameObject::Create("Canvas");
            RectTransform::GetOrAdd(canvas);
            canvas->AddComponent<engine::Canvas>();
            GameObject* go = GameObject::Create("Element", canvas);
            RectTransform* rt = RectTransform::GetOrAdd(go);
            rt->SetSize({200.f, 100.f});
            rt->SetAnchoredPosition({10.f, 0.f});
            GameObject* label = GameObject::Create("Label", go);
            RectTransform::GetOrAdd(label);
            label->AddComponent<engine::Text>()->fontSize = 40.f;
            // Added last, when the rectangle and the label it works on are in place.
            layout = go->AddComponent<game::UILayout>();
            setup(*layout);
        });
        return layout;
    }

    testing_support::Harness harness;
};

TEST_F(ScreenLayoutTest, SixteenByNineIsWideAndFourByThreeTakesTheNormalScreenSettings) {
    // The same settings are used at each size. Wide screens get only the scale and keep the built
    // height, font and position; the others keep scale 1 and take height 80, font 30 and x = 10 +
    // 25 = 35. 1919 / 1080 is about 1.7769, just under 16 / 9 at about 1.7778.
    struct Case {
        int w, h;
        bool wide;
        float scale, height, font, x;
    } cases[] = {
        {1920, 1080, true, 1.365f, 100.f, 40.f, 10.f},  // 16:9, exactly the limit
        {2340, 1080, true, 1.365f, 100.f, 40.f, 10.f},  // 19.5:9
        {2520, 1080, true, 1.365f, 100.f, 40.f, 10.f},  // 21:9
        {1440, 1080, false, 1.f, 80.f, 30.f, 35.f},     // 4:3
        {1919, 1080, false, 1.f, 80.f, 30.f, 35.f},     // just under 16:9
    };
    for (const Case& c : cases) {
        // Must come before Element(), which lays out for the size it finds.
        engine::Screen::SetSize(c.w, c.h);
        game::UILayout* layout = Element([](game::UILayout& l) {
            l.Scale = true;
            l.SizeY = 80.f;
            l.FontSize = 30.f;
            l.NormalScreenOffsetX = 25.f;
        });
        EXPECT_EQ(game::Globals::WideScreen, c.wide) << c.w << "x" << c.h;
        auto* rt = layout->gameObject()->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(layout->transform().localScale().x, c.scale) << c.w;
        EXPECT_FLOAT_EQ(rt->size().y, c.height) << c.w;
        // Only SizeY is set, so the width stays as built on both kinds of screen.
        EXPECT_FLOAT_EQ(rt->size().x, 200.f);
        EXPECT_FLOAT_EQ(layout->gameObject()->GetComponentInChildren<engine::Text>()->fontSize, c.font)
            << c.w;
        EXPECT_FLOAT_EQ(rt->anchoredPosition().x, c.x) << c.w;
    }
}

TEST_F(ScreenLayoutTest, ANormalScreenClipTakesOverAndAResizeLaysTheElementOutAgain) {
    engine::Screen::SetSize(1440, 1080);
    auto ws = std::make_shared<engine::AnimationClip>();
    auto normal = std::make_shared<engine::AnimationClip>();
    game::UILayout* layout = Element([&](game::UILayout& l) {
        auto* player = l.gameObject()->AddComponent<engine::Animation>();
        // The suffix _ws marks the wide-screen clip; on this 4:3 screen the player must end up
        // with the other one, though it was added second.
        player->AddClip(ws, "open_ws");
        player->AddClip(normal, "open");
        l.Animation = true;
        l.SizeY = 80.f;
        l.NormalScreenOffsetX = 25.f;
    });
    auto* player = layout->gameObject()->GetComponent<engine::Animation>();
    EXPECT_EQ(player->clip(), normal);
    auto* rt = layout->gameObject()->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->size().y, 100.f) << "the clip's branch skips the size and the shift";
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 10.f);

    // The window becomes wide, then narrow again: each time from the element as built.
    layout->Animation = false;
    // With Animation now off, the size and shift settings apply again. The wide layout must show
    // the built height of 100 and x of 10.
    engine::Screen::SetSize(1920, 1080);
    harness.Step();
    EXPECT_FLOAT_EQ(rt->size().y, 100.f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 10.f);
    engine::Screen::SetSize(1024, 768);
    // The resize is picked up during a step, so the checks have to wait for one. Starting again
    // from the built x gives 10 + 25 = 35; shifts that added up over several resizes would drift
    // away from it.
    harness.Step();
    EXPECT_FLOAT_EQ(rt->size().y, 80.f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 35.f);
}

// The only clip is a wide one, so none fits this 4:3 screen. Unlike the case where a normal clip
// is found, the layout carries on and sets the height to 80.
TEST_F(ScreenLayoutTest, AllWideClipsOnANormalScreenAreLoggedAndTheSettingsGoOn) {
    engine::Screen::SetSize(1440, 1080);
    game::UILayout* layout = Element([](game::UILayout& l) {
        l.gameObject()->AddComponent<engine::Animation>()->AddClip(std::make_shared<engine::AnimationClip>(),
                                                                   "a_ws");
        l.Animation = true;
        l.SizeY = 80.f;
    });
    EXPECT_TRUE(harness.log().Contains(engine::LogLevel::Error, "Not found <ws> animation"));
    EXPECT_FLOAT_EQ(layout->gameObject()->GetComponent<RectTransform>()->size().y, 80.f);
}

TEST_F(ScreenLayoutTest, ABackgroundCoversTheViewAndKeepsItsAspect) {
    // A 2:1 picture. At 2340 x 1080 the view is wider than that, so the width is filled and the
    // height is 2340 / 2 = 1170; at 1440 x 1080 the height is filled and the width is 1080 * 2 =
    // 2160.
    auto texture = std::make_shared<engine::Texture>(400, 200, engine::Color{0.5f, 0.5f, 0.5f, 1.f});
    auto sprite = engine::Sprite::Create(texture);
    struct Case {
        int w, h;
        engine::Vector2 size;
    } cases[] = {
        {2340, 1080, {2340.f, 1170.f}},  // 19.5:9, wider than 2:1: the width is filled
        {1440, 1080, {2160.f, 1080.f}},  // 4:3: the height is filled
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        game::UIBackImage* back = nullptr;
        harness.BuildScene("Back", [&](engine::Scene&) {
            GameObject* canvas = GameObject::Create("Canvas");
            RectTransform::GetOrAdd(canvas);
            canvas->AddComponent<engine::Canvas>();
            GameObject* go = GameObject::Create("Back", canvas);
            RectTransform::GetOrAdd(go);
            auto* image = go->AddComponent<engine::Image>();
            image->sprite = sprite;
            back = go->AddComponent<game::UIBackImage>();
            back->Picture = image;
        });
        // The size is read only after the scene has run two steps.
        harness.Step(2);
        const engine::Vector2 size = back->gameObject()->GetComponent<RectTransform>()->size();
        EXPECT_NEAR(size.x, c.size.x, 0.5f) << c.w;
        EXPECT_NEAR(size.y, c.size.y, 0.5f) << c.w;
        EXPECT_FLOAT_EQ(back->Picture->color.r, game::Globals::BackColor.r);
        // Comes last, since it hides the background that the checks above measure.
        back->Setup(nullptr);
        EXPECT_FALSE(back->gameObject()->activeSelf()) << "no sprite: hidden";
    }
}

TEST_F(ScreenLayoutTest, AWorldBackdropStretchesOnlyOnScreensWiderThanItself) {
    // 160 x 90 is 16:9, so a 4:3 screen is narrower than the backdrop and its scale stays 1.
    auto texture = std::make_shared<engine::Texture>(160, 90, engine::Color{0.5f, 0.5f, 0.5f, 1.f});
    game::UIBackSprite* back = nullptr;
    harness.BuildScene("Sprite", [&](engine::Scene&) {
        GameObject* go = GameObject::Create("Backdrop");
        auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Sprite::Create(texture));
        back = go->AddComponent<game::UIBackSprite>();
        back->SpriteRenderer = renderer;
    });
    engine::Screen::SetSize(1440, 1080);
    back->Setup();
    EXPECT_FLOAT_EQ(back->transform().localScale().x, 1.f);
    engine::Screen::SetSize(2520, 1080);
    // The scale is 2.333 / 1.778, about 1.3125, on both axes, which keeps the aspect. A second
    // call that multiplied the first result would give about 1.72.
    back->Setup();
    back->Setup();  // applied again: not compounded
    EXPECT_NEAR(back->transform().localScale().x, (2520.f / 1080.f) / (16.f / 9.f), 1e-4f);
    EXPECT_NEAR(back->transform().localScale().y, (2520.f / 1080.f) / (16.f / 9.f), 1e-4f);
}

}  // namespace play_test
