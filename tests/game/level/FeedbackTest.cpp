// Play feedback: the registry's canvas conversion and profile check, found marks, the star row and the
// miss label.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/HogRules.h"
#include "game/level/FoundManager.h"
#include "game/level/LevelHooks.h"
#include "game/level/RemainingStars.h"
#include "game/level/SetSubTime.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using engine::Vector2;

// Exercises what the player sees and hears around a pick: the registry that ties the level to its
// canvas, profile and play screen, and the effects for finds, stars and misses. Most tests build a
// level through the shared fixture and then reach its parts through registry or world. Services
// outside the level are replaced by assigning LevelHooks functions, and where a hook or rule
// matters during start-up it is set before BuildLevel. Results that take effect over time are
// checked after stepping the harness.
class FeedbackTest : public LevelFixture {};

TEST_F(FeedbackTest, ScreenToCanvasMeasuresFromTheCanvasCentreInBothModes) {
    BuildLevel({}, false);
    engine::Screen::SetSize(1000, 500);
    auto* canvas = registry->CanvasRect->GetComponent<engine::Canvas>();
    struct Case {
        engine::CanvasScaleMode mode;
        Vector2 screen;
        Vector2 canvas;
    };
    // Constant pixel size: the canvas is the screen (1000 x 500). Scaling with the screen from
    // 1920 x 1080 and matching the width: the canvas is 1920 x 960.
    const Case cases[] = {
        {engine::CanvasScaleMode::ConstantPixelSize, {500.f, 250.f}, {0.f, 0.f}},
        {engine::CanvasScaleMode::ConstantPixelSize, {0.f, 0.f}, {-500.f, -250.f}},
        {engine::CanvasScaleMode::ConstantPixelSize, {600.f, 300.f}, {100.f, 50.f}},
        {engine::CanvasScaleMode::ScaleWithScreenSize, {500.f, 250.f}, {0.f, 0.f}},
        {engine::CanvasScaleMode::ScaleWithScreenSize, {0.f, 0.f}, {-960.f, -480.f}},
        {engine::CanvasScaleMode::ScaleWithScreenSize, {750.f, 500.f}, {480.f, 480.f}},
    };
    // 0 matches the width alone, so a screen pixel is 1920 / 1000 = 1.92 canvas units. The point
    // (750, 500) lies (250, 250) from the centre, which becomes (480, 480).
    canvas->matchWidthOrHeight = 0.f;
    for (const Case& c : cases) {
        canvas->scaleMode = c.mode;
        const Vector2 got = registry->ScreenToCanvas(c.screen);
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3) << int(c.mode) << " " << c.screen.x;
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3) << int(c.mode) << " " << c.screen.y;
    }
}

TEST_F(FeedbackTest, RegistryGoesBackToStartUpWithoutAProfile) {
    // The registry asks for this scene by name when no profile is loaded, so it has to be
    // registered before the level is built.
    engine::SceneManager::Register("Loader", [](engine::Scene& s) { s.CreateRoot("LoaderMarker"); });
    game::LevelHooks::IsProfileLoaded = [] { return false; };
    // The rule is a global that the level reads while it is being built. It is put back straight
    // afterwards so that later tests don't inherit it; multi-touch staying off below shows it was
    // applied during the build.
    game::HogRules::UseZoom = false;
    BuildLevel({}, false);
    game::HogRules::UseZoom = true;
    EXPECT_EQ(game::LocationAPI::Instance(), registry);
    EXPECT_EQ(registry->LocationFreeHint, 1);
    EXPECT_FALSE(engine::Input::multiTouchEnabled()) << "multi-touch follows the zoom rule";
    // The scene change takes effect while stepping, not inside BuildLevel, which is why the
    // registry could still be checked above. After this step its pointer must not be followed,
    // because the level scene is gone.
    harness.Step(2);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Loader"), nullptr);
    EXPECT_EQ(game::LocationAPI::Instance(), nullptr) << "the level scene was replaced";
}

TEST_F(FeedbackTest, RegistryFindsThePlayScreenWhenAProfileIsLoaded) {
    engine::GameObject* screen = nullptr;
    game::LevelHooks::IsProfileLoaded = [] { return true; };
    // Answers null while the level is being built and the component once the dialog exists, so the
    // registry can't depend on finding the play screen at its own start.
    game::LevelHooks::CurrentGameDialog = [&]() -> engine::Component* {
        return screen ? screen->GetComponentAt(0) : nullptr;
    };
    BuildLevel({}, false);
    harness.BuildScene("Hog", [&](engine::Scene&) {
        screen = engine::GameObject::Create("GameDifferencesDialog");
        screen->AddComponent<game::SetSubTime>();  // any component stands for the play screen
    });
    harness.Step();
    EXPECT_EQ(registry->GameDialog(), screen->GetComponentAt(0));
    int raised = 0;
    // Called once with no listener to show that this is harmless. Only the second call, after Add,
    // may raise the count, hence 1.
    registry->BeforeWin();
    registry->BeforeWinEvent.Add([&] { ++raised; });
    registry->BeforeWin();
    EXPECT_EQ(raised, 1);
}

TEST_F(FeedbackTest, FoundMarkBurstsYellowAndAtOnceGreenForAZeroDelay) {
    BuildLevel({{.name = "pear", .rect = {0.f, 0.f, 20.f, 20.f}}}, false);
    std::vector<int> sounds;
    game::LevelHooks::PlayItemSound = [&](int n) { sounds.push_back(n); };
    // Picking the only item leaves its mark in the first slot of FoundMarks.
    world->PickItemByID("pear");
    engine::GameObject* mark = world->FoundMarks[0].Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeInHierarchy());
    auto* skeleton = mark->GetComponent<engine::SkeletonAnimation>();
    auto* found = mark->GetComponent<game::FoundManager>();
    ASSERT_NE(skeleton->GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName(), "yellow_circle_explosion");
    // The reported time is taken from the yellow animation itself, so it stays right if that
    // animation's length changes.
    EXPECT_FLOAT_EQ(found->GetFoundTime(), skeleton->GetDuration("yellow_circle_explosion"));
    harness.Step(30);
    EXPECT_TRUE(mark->FindChild("Yellow")->activeSelf());
    EXPECT_FALSE(mark->FindChild("Green")->activeSelf());

    // A zero delay acts inside the call: the sound and the green animation are checked before
    // another frame runs. Green plays on track 1, so it doesn't replace yellow on track 0.
    found->DelayBeforeWin(0.f, 3);
    EXPECT_EQ(sounds, std::vector<int>{3});
    EXPECT_EQ(found->TimeDelay, 0.f);
    ASSERT_NE(skeleton->GetCurrent(1), nullptr);
    EXPECT_EQ(skeleton->GetCurrent(1)->animationName(), "green_circle_explosion");
    harness.Step(30);
    EXPECT_TRUE(mark->FindChild("Green")->activeSelf());
    // Thirty more frames must not play the sound a second time.
    EXPECT_EQ(sounds.size(), 1u) << "nothing left pending";
}

TEST_F(FeedbackTest, StarsLightLeftToRightAndTheLabelCountsFoundOfFive) {
    game::RemainingStars* row = nullptr;
    std::vector<engine::GameObject*> stars;
    engine::Text* label = nullptr;
    harness.BuildScene("Stars", [&](engine::Scene&) {
        auto* go = engine::GameObject::Create("Stars");
        row = go->AddComponent<game::RemainingStars>();
        for (int i = 0; i < 5; ++i) {
            stars.push_back(engine::GameObject::Create("star" + std::to_string(i), go));
            row->stars.push_back(stars.back());
        }
        label = engine::GameObject::Create("Label", go)->AddComponent<engine::Text>();
        row->RemainingText = label;
    });
    // Two remaining of five means three found, which the label shows. The stars stay dark all the
    // same, because they are lit by OnGetStar and not by this count.
    int remaining = 2;
    game::LevelHooks::RemainingCount = [&] { return remaining; };
    harness.Step();
    for (auto* s : stars) EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(label->text(), "<color=#F8E71C>3<color=#FFFFFF>/5");

    // The sixth call has no star left to light; it must leave all five lit and not run past the
    // list.
    for (int lit = 1; lit <= 6; ++lit) {
        row->OnGetStar();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(stars[static_cast<std::size_t>(i)]->activeSelf(), i < lit) << lit << " " << i;
    }
}

TEST_F(FeedbackTest, MissEffectKeepsItsLabelHidden) {
    BuildLevel({}, false);
    engine::GameObject* miss = engine::Instantiate(registry->MissClickedTemplate.Get(), nullptr);
    // Works on a copy, so the registry's template is left untouched. Switching the root on must
    // not reveal the label, and activeSelf reads the label's own flag apart from its parent's.
    miss->SetActive(true);
    engine::GameObject* label = miss->FindChild("SubTime");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_TRUE(miss->activeSelf());
}

}  // namespace
}  // namespace level_test
