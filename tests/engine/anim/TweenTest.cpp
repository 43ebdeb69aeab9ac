/*
 * Runs tweens that pass eased values to a component method once per frame, and checks the values,
 * the number of calls and when a tween goes away. Camera2D keeps what it receives, so the length
 * of its lists is the number of calls made. A tween belongs to the component it was started on: it
 * waits while that object is inactive and ends when the object is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class Camera2D : public Component {
public:
    void UpdateZoomOut(float v) { sizes.push_back(v); }
    void UpdateCameraPosition(Vector3 p) { positions.push_back(p); }
    std::vector<float> sizes;
    std::vector<Vector3> positions;
};

// Computes the ease separately from Tween. At t = T it gives 1 − 2⁻¹⁰ of the way, not all of it,
// so the tests compare the last value with the target itself.
float Expected(float from, float to, double t, double T) {
    return static_cast<float>(from + (to - from) * (1.0 - std::pow(2.0, -10.0 * t / T)));
}

}  // namespace

TEST(Tween, FollowsExponentialEaseOutAndEndsExactlyAtTarget) {
    testing_support::Harness h;
    Camera2D* cam = nullptr;
    h.BuildScene("s", [&](engine::Scene&) { cam = GameObject::Create("Cam")->AddComponent<Camera2D>(); });
    h.Step(1, 0.05);
    // Started during a frame's updates; T = 0.5 s stepped in frames of 0.05 s.
    Tween::Float(cam, 10.f, 2.f, 0.5f, &Camera2D::UpdateZoomOut);
    Tween::Vector(cam, Vector3(0.f, 0.f, -10.f), Vector3(100.f, 40.f, -10.f), 0.5f,
                  &Camera2D::UpdateCameraPosition);
    EXPECT_EQ(Tween::Count(cam->gameObject()), 2);
    // Two frames more than the tween needs, to show that no calls follow its end.
    h.Step(12, 0.05);
    ASSERT_EQ(cam->sizes.size(), 10u);  // t = 0.05 … 0.5, then the tween is over
    // Index 4 is t = 0.25 s, half the duration: 10 − 8 × 31/32 = 2.25.
    EXPECT_NEAR(cam->sizes[4], Expected(10.f, 2.f, 0.25, 0.5), 1e-4f);
    EXPECT_EQ(cam->sizes.back(), 2.f);
    EXPECT_EQ(cam->positions.back(), Vector3(100.f, 40.f, -10.f));
    EXPECT_NEAR(cam->positions[4].x, Expected(0.f, 100.f, 0.25, 0.5), 1e-3f);
    EXPECT_EQ(Tween::Count(), 0);

    EXPECT_EQ(Tween::EaseOutExpo(0.0, 0.5), 0.f);
    EXPECT_NEAR(Tween::EaseOutExpo(0.25, 0.5), 1.f - 1.f / 32.f, 1e-6f);
    EXPECT_EQ(Tween::EaseOutExpo(0.5, 0.5), 1.f);
    // A duration of zero counts as finished, which avoids dividing by it.
    EXPECT_EQ(Tween::EaseOutExpo(0.1, 0.0), 1.f);
}

TEST(Tween, StartedInAnUpdateReportsTheStartValueThatFrame) {
    testing_support::Harness h;
    class Starter : public Camera2D {
    public:
        void Update() override {
            // The flag keeps later updates from starting another tween.
            if (!started) Tween::Float(this, 3.f, 5.f, 1.f, &Camera2D::UpdateZoomOut);
            started = true;
        }
        bool started = false;
    };
    Starter* s = nullptr;
    h.BuildScene("s", [&](engine::Scene&) { s = GameObject::Create("Cam")->AddComponent<Starter>(); });
    h.Step(2, 0.5);  // Start runs in frame 1, Update (and the tween's start) too
    ASSERT_EQ(s->sizes.size(), 2u);
    // No time has passed for the tween in its first frame. The second frame has t = 0.5: 3 + 2 ×
    // 31/32 = 4.9375.
    EXPECT_EQ(s->sizes[0], 3.f);
    EXPECT_NEAR(s->sizes[1], Expected(3.f, 5.f, 0.5, 1.0), 1e-5f);
}

TEST(Tween, StopAllStopsOnlyThatObjectsTweens) {
    testing_support::Harness h;
    Camera2D *a = nullptr, *b = nullptr;
    h.BuildScene("s", [&](engine::Scene&) {
        a = GameObject::Create("Left")->AddComponent<Camera2D>();
        b = GameObject::Create("Right")->AddComponent<Camera2D>();
    });
    Tween::Float(a, 0.f, 1.f, 1.f, &Camera2D::UpdateZoomOut);
    Tween::Vector(a, Vector3(), Vector3(1.f, 1.f), 1.f, &Camera2D::UpdateCameraPosition);
    Tween::Float(b, 0.f, 1.f, 1.f, &Camera2D::UpdateZoomOut);
    h.Step(2, 0.1);
    Tween::StopAll(a->gameObject());
    EXPECT_EQ(Tween::Count(a->gameObject()), 0);
    EXPECT_EQ(Tween::Count(b->gameObject()), 1);
    // Remembered after StopAll, so that any later call would show up as a difference.
    const auto aCalls = a->sizes.size();
    h.Step(3, 0.1);
    EXPECT_EQ(a->sizes.size(), aCalls);
    // Two frames before the stop and three after it, none of them missed.
    EXPECT_EQ(b->sizes.size(), 5u);
}

TEST(Tween, EndsWithItsComponentAndWaitsWhileInactive) {
    testing_support::Harness h;
    Camera2D* a = nullptr;
    h.BuildScene("s", [&](engine::Scene&) { a = GameObject::Create("Cam")->AddComponent<Camera2D>(); });
    Tween::Float(a, 0.f, 1.f, 1.f, &Camera2D::UpdateZoomOut);
    h.Step(1, 0.1);
    a->gameObject()->SetActive(false);
    h.Step(5, 0.1);
    EXPECT_EQ(a->sizes.size(), 1u);
    a->gameObject()->SetActive(true);
    h.Step(1, 0.1);
    ASSERT_EQ(a->sizes.size(), 2u);
    EXPECT_NEAR(a->sizes[1], Expected(0.f, 1.f, 0.2, 1.0), 1e-5f);  // the paused time does not count
    DestroyImmediate(a->gameObject());
    h.Step(1, 0.1);
    // The tween is dropped along with its destroyed component.
    EXPECT_EQ(Tween::Count(), 0);
}
