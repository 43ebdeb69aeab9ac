// Objects thrown from one UI point to another: when each leaves and lands, the path it takes, what a
// run holds while it lasts and what it leaves behind.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/FlyingAnimationComponent.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

// Drives a flying component that has one coin template under a host object, and checks when its
// callbacks come, what a run blocks and what its clip contains. Play starts a run between two
// fixed points, and its callbacks file launches, arrivals and the end in the fixture's fields. Run
// advances the frames and the clock t together, so each entry can be compared with an expected
// time. The path test needs no scene: it builds the clip and reads its curves at chosen moments.
class FlyingAnimationTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        engine::GameObject* layer = dialogs.Layer.Get();
        engine::GameObject* host = game::UiKit::Stretched("Flying", layer)->gameObject();
        engine::GameObject* coin = game::UiKit::Centred("Coin", host, {40.f, 40.f})->gameObject();
        coin->AddComponent<engine::Image>();
        // The flight's clip fades the object through a CanvasGroup alpha curve, so the template
        // carries that component.
        coin->AddComponent<engine::CanvasGroup>();
        // The template is itself a child of the host; left active, Flying() would count it as an
        // object in the air.
        coin->SetActive(false);
        flying = host->AddComponent<game::FlyingAnimationComponent>();
        game::FlyingAnimationComponentInfo info;
        info.FlyingTemplate = coin;
        flying->Objects.push_back(info);
        Frame();
    }
    bool Play(int count, int index = 0) {
        return flying->Play(
            index, {-300.f, -100.f, 0.f}, {200.f, 150.f, 0.f}, count,
            [this](int n) {
                launches.push_back({n, t});
            },
            [this](int n) {
                arrivals.push_back({n, t});
            },
            [this] { ++ended; });
    }
    // Runs in steps of 1/120 s, keeping the time of each callback.
    void Run(double seconds) {
        // The 1e-9 margin keeps the summed rounding of 1/120 from adding one more step at the end.
        // The clock moves before the step, so a callback raised inside it records the time at
        // which that frame ends.
        for (double end = t + seconds; t < end - 1e-9;) {
            t += 1.0 / 120.0;
            h.Step(1, 1.0 / 120.0);
        }
    }
    int Flying() const {
        int n = 0;
        for (std::size_t i = 0; i < flying->gameObject()->childCount(); ++i)
            if (flying->gameObject()->GetChild(i)->activeSelf()) ++n;
        return n;
    }
    struct Call {
        int n;
        double at;
    };
    game::FlyingAnimationComponent* flying = nullptr;
    std::vector<Call> launches, arrivals;
    int ended = 0;
    double t = 0.0;
};

TEST_F(FlyingAnimationTest, ThreeObjectsLeaveAFifteenthApartAndLandAfterTheirFlight) {
    EXPECT_FALSE(flying->Running());
    ASSERT_TRUE(Play(3));
    EXPECT_TRUE(game::UIManager::Blocked());
    // Its callbacks would write into the same vectors, so the sizes of 3 below also prove that the
    // refused run threw nothing.
    EXPECT_FALSE(Play(3)) << "a second run during the first is ignored";
    Run(1.2);
    const double launchAt[] = {0.0, 1.0 / 15, 2.0 / 15};
    const double landAt[] = {0.475, 0.475 + 1.0 / 15, 0.475 + 2.0 / 15};
    ASSERT_EQ(launches.size(), 3u);
    ASSERT_EQ(arrivals.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(launches[i].n, i + 1);
        // One step of tolerance: 1/15 s is 8 steps and 0.475 s is 57, so these moments fall right
        // on frame borders, where rounding can put a callback into the next frame.
        EXPECT_NEAR(launches[i].at, launchAt[i], 1.0 / 120 + 1e-6);
        EXPECT_EQ(arrivals[i].n, i + 1);
        EXPECT_NEAR(arrivals[i].at, landAt[i], 1.0 / 120 + 1e-6);
    }
    // The run ends after the last launch, its flight, the fade-out and the delay: 2/15 + 0.875 s.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(flying->Running());
    EXPECT_FALSE(game::UIManager::Blocked());
    EXPECT_EQ(Flying(), 0) << "every thrown object is gone";
}

TEST_F(FlyingAnimationTest, ARunOfNoneStillThrowsOneButReportsNoArrival) {
    ASSERT_TRUE(Play(0));
    // At 0.3 s the object is in mid-flight; 0.7 s more makes 1.0 s, past the 0.875 s that a run
    // with a single launch lasts.
    Run(0.3);
    EXPECT_EQ(Flying(), 1);
    Run(0.7);
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(ended, 1);
}

TEST_F(FlyingAnimationTest, AKindThatDoesNotExistIsLoggedAndStartsNothing) {
    // Objects holds one entry, so 0 is the only valid index and these two are its neighbours on
    // either side.
    for (int index : {-1, 1}) {
        EXPECT_FALSE(Play(2, index));
        EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error,
                                     "Flying object not found <" + std::to_string(index) + ">"));
    }
    EXPECT_FALSE(flying->Running());
    EXPECT_FALSE(game::UIManager::Blocked());
}

TEST(FlyingAnimationPath, WaitsAtTheStartSwingsPastTheBentMidpointAndFadesOutAtTheEnd) {
    game::FlyingAnimationComponentInfo info;
    const auto clip =
        game::FlyingAnimationComponent::CreateAnim(info, {-300.f, -100.f, 0.f}, {200.f, 150.f, 0.f});
    auto at = [&](const char* type, const char* property, float time) {
        const engine::ClipCurve* c = clip->FindCurve("", type, property);
        EXPECT_NE(c, nullptr) << property;
        return c ? c->curve.Evaluate(time) : 0.f;
    };
    // Midpoint at 0.1 + 0.125 s: x = to + (from - to) 0.4, y = to + (from - to) 0.7.
    EXPECT_FLOAT_EQ(at("Transform", "localPosition.x", 0.1f), -300.f);
    // 200 - 500 * 0.4 = 0 and 150 - 250 * 0.7 = -25. The straight line would have y = 50 at x = 0,
    // so the bend takes the object 75 lower.
    EXPECT_NEAR(at("Transform", "localPosition.x", 0.225f), 0.f, 1e-3f);
    EXPECT_NEAR(at("Transform", "localPosition.y", 0.225f), -25.f, 1e-3f);
    EXPECT_FLOAT_EQ(at("Transform", "localPosition.y", 0.475f), 150.f);
    EXPECT_FLOAT_EQ(at("Transform", "localScale.x", 0.f), 0.2f);
    EXPECT_FLOAT_EQ(at("Transform", "localScale.y", 0.2f), 2.f);
    EXPECT_FLOAT_EQ(at("CanvasGroup", "m_Alpha", 0.3f), 1.f);
    EXPECT_FLOAT_EQ(at("CanvasGroup", "m_Alpha", 0.575f), 0.f);
}

}  // namespace
