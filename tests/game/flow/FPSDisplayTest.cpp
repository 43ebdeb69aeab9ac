// The frame-rate overlay: its text for a smoothed frame time, the smoothing over real frames, and its
// line at the top left sized from the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/FPSDisplay.h"
#include "tests/support/Harness.h"

using game::FPSDisplay;

TEST(FPSDisplay, FormatsMillisecondsAndFramesPerSecond) {
    const struct {
        float deltaTime;
        const char* text;
    } cases[] = {
        {1.f / 60.f, "16.7 ms (60 fps)"},
        {0.1f, "100.0 ms (10 fps)"},
        {0.0333f, "33.3 ms (30 fps)"},
        {0.f, "0.0 ms (0 fps)"},  // before the first frame: no division by zero
    };
    for (const auto& c : cases) EXPECT_EQ(FPSDisplay::Format(c.deltaTime), c.text) << c.deltaTime;
}

TEST(FPSDisplay, TheNumberFollowsTheFrameTimeSmoothly) {
    testing_support::Harness h;
    engine::Screen::SetSize(1000, 600);
    FPSDisplay* fps = nullptr;
    h.BuildScene("fps",
                 [&](engine::Scene& s) { fps = s.CreateRoot("FPSDisplay")->AddComponent<FPSDisplay>(); });
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        h.Step(1, 1.0 / 60.0);
        seen.insert(fps->Label()->text());
    }
    EXPECT_GT(seen.size(), 10u) << "the number changes while it settles";
    // Each frame moves a tenth of the way: after 30 frames of 1/60 s, 1 - 0.9^30 of it.
    EXPECT_NEAR(fps->deltaTime, (1.0 / 60.0) * (1.0 - std::pow(0.9, 30)), 1e-5);
    h.Step(60, 1.0 / 20.0);  // slower frames: the number follows
    EXPECT_NEAR(fps->deltaTime, 0.05f, 0.001f);
    EXPECT_EQ(fps->Label()->text(), FPSDisplay::Format(fps->deltaTime));
    EXPECT_EQ(fps->Label()->fontSize, 12.f);  // 600 / 50
    EXPECT_EQ(fps->Label()->rectTransform()->size().x, 1000.f);
    EXPECT_EQ(fps->Label()->rectTransform()->size().y, 12.f);
    engine::Screen::Reset();
}
