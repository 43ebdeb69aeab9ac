// Particles, and what clips do to a drawn frame (a headless screenshot).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {
// The pixel count doubles as the pixels per unit, so a square is one unit wide whatever its
// texture size.
std::shared_ptr<Sprite> Square(Color c, int pixels = 20) {
    return Sprite::Create(std::make_shared<Texture>(pixels, pixels, c), {0.5f, 0.5f},
                          static_cast<float>(pixels));
}
}  // namespace

// Draws the scene before and after a clip has run and reads single pixels back, which covers the
// path from curve to component to drawn frame.
TEST(ClipOnRenderers, MovesAndFadesASpriteInTheDrawnFrame) {
    testing_support::Harness h;
    GameObject* mark = nullptr;
    h.BuildScene("s", [&](engine::Scene&) {
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->orthographicSize = 1.f;  // 200 × 100 pixels show 4 × 2 units
        cam->backgroundColor = Color::Black();
        mark = GameObject::Create("Mark");
        // Red on black lets the red channel alone show how opaque the sprite is.
        mark->AddComponent<SpriteRenderer>(Square(Color::Red()));
        // Matches the clip's first key, because the first frame is drawn before the clip has
        // played.
        mark->transform().SetLocalPosition(Vector3(-1.f, 0.f, 0.f));
        auto clip = std::make_shared<AnimationClip>("slide");
        // From −1 to 1 in one second is a slope of 2, and with that as the tangent the sprite
        // moves at constant speed.
        clip->SetCurve("", "", "localPosition.x",
                       AnimationCurve({Keyframe(0.f, -1.f, 2.f, 2.f), Keyframe(1.f, 1.f, 2.f, 2.f)}));
        clip->SetCurve("", "SpriteRenderer", "m_Color.a",
                       AnimationCurve({Keyframe(0.f, 1.f, -0.5f, -0.5f), Keyframe(1.f, 0.5f, -0.5f, -0.5f)}));
        mark->AddComponent<Animation>()->AddClip(clip, "slide");
    });
    auto device = SdlRenderDevice::CreateSoftware(200, 100);
    ASSERT_NE(device, nullptr);

    RenderSystem::DrawFrame(*device);
    auto before = device->ReadPixels();
    // At 50 pixels per unit with the camera's centre at pixel 100, x = −1 falls on 100 − 50 = 50
    // and x = +1 on 150.
    EXPECT_GT(before->GetPixel(50, 50).r, 0.9f);  // the sprite at x = −1

    mark->GetComponent<Animation>()->Play("slide");
    // Ten frames of 0.1 s reach the clip's end, where x is 1 and alpha is 0.5.
    h.Step(10, 0.1);
    EXPECT_FLOAT_EQ(mark->GetComponent<SpriteRenderer>()->color.a, 0.5f);
    RenderSystem::DrawFrame(*device);
    auto after = device->ReadPixels();
    after->SavePng("clip_moved_and_faded.png");            // left in the test's working folder to look at
    EXPECT_LT(after->GetPixel(50, 50).r, 0.05f);           // gone from where it was
    EXPECT_NEAR(after->GetPixel(150, 50).r, 0.5f, 0.03f);  // half transparent over black at x = +1
}

// Samples a clip straight onto an object tree, with no Animation component and no frame stepped.
TEST(ClipOnRenderers, BindsCanvasGroupAlphaImageFillAndColours) {
    testing_support::Harness h;
    GameObject* panel = nullptr;
    h.BuildScene("s", [&](engine::Scene&) {
        panel = GameObject::Create("Panel");
        panel->AddComponent<CanvasGroup>();
        GameObject::Create("Bar", panel)->AddComponent<Image>();
    });
    auto clip = std::make_shared<AnimationClip>("fade");
    // SetCurve is asserted because a false result would mean the property name was not accepted.
    // It sees no object, so whether a component is there matters only when sampling.
    ASSERT_TRUE(clip->SetCurve("", "", "m_Alpha", AnimationCurve({Keyframe(0.f, 0.f), Keyframe(1.f, 1.f)})));
    // A curve with a single key has the same value at all times, so sampling at 1 s still gives
    // 0.25.
    ASSERT_TRUE(clip->SetCurve("Bar", "", "m_FillAmount", AnimationCurve({Keyframe(0.f, 0.25f)})));
    // Bar carries an Image, yet the curve asks for Graphic; the value must still reach the Image's
    // colour.
    ASSERT_TRUE(clip->SetCurve("Bar", "Graphic", "m_Color.g", AnimationCurve({Keyframe(0.f, 0.5f)})));
    // A property on a component the object lacks is skipped.
    ASSERT_TRUE(clip->SetCurve("", "SpriteRenderer", "m_Color.r", AnimationCurve({Keyframe(0.f, 0.f)})));
    clip->SampleAnimation(*panel, 1.f);
    EXPECT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 1.f);
    auto* bar = panel->FindChild("Bar")->GetComponent<Image>();
    EXPECT_EQ(bar->fillAmount, 0.25f);
    EXPECT_EQ(bar->color.g, 0.5f);
}

// Follows two nested systems through 15 frames of 0.1 s: a burst on the parent and a slower stream
// on its child.
TEST(ParticleSystem, EmitsFadesAndReportsAliveUntilChildrenAreDone) {
    testing_support::Harness h;
    GameObject* fx = nullptr;
    ParticleSystem *burst = nullptr, *sparks = nullptr;
    h.BuildScene("s", [&](engine::Scene&) {
        fx = GameObject::Create("Confetti");
        burst = fx->AddComponent<ParticleSystem>();
        burst->ParticleSprite = Square(Color::White(), 4);
        // The six pieces are all expected after the first frame, as a burst.
        burst->Count = 6;
        burst->Lifetime = 0.5f;
        burst->PlayOnAwake = false;
        sparks = GameObject::Create("Sparks", fx)->AddComponent<ParticleSystem>();
        sparks->Count = 4;
        // Four particles over 0.4 s come out one per 0.1 s frame, the last of them at 0.4 s.
        sparks->Duration = 0.4f;
        sparks->Lifetime = 1.f;
        sparks->PlayOnAwake = false;
    });
    EXPECT_FALSE(burst->IsAlive());
    // Called on the parent only; the child system has to start along with it.
    burst->Play();
    h.Step(1, 0.1);
    EXPECT_EQ(burst->particleCount(), 6);
    EXPECT_EQ(sparks->particleCount(), 1);  // a quarter of the 0.4 s emission
    h.Step(2, 0.1);
    auto* first = fx->GetChild(1);  // the Sparks child comes first
    ASSERT_NE(first, nullptr);
    auto* sr = first->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    // Three frames have run, but a piece has age 0 in the frame that emits it. Its age is
    // therefore 0.2 s, and alpha is 1 − 0.2 / 0.5 = 0.6.
    EXPECT_NEAR(sr->color.a, 1.f - 0.2f / 0.5f, 1e-4f);
    EXPECT_GT(first->transform().localPosition().Magnitude(), 10.f);

    // The time is now 0.7 s and the burst's pieces, which live 0.5 s, are gone.
    h.Step(4, 0.1);
    EXPECT_EQ(burst->particleCount(), 0);
    // Passing false leaves the children out, so this asks about the burst alone.
    EXPECT_FALSE(burst->IsAlive(false));
    EXPECT_TRUE(burst->IsAlive());  // the sparks still fly
    // This brings the time to 1.5 s. The last spark came at 0.4 s and lives 1 s, so it is gone by
    // 1.4 s.
    h.Step(8, 0.1);
    EXPECT_FALSE(burst->IsAlive());
    EXPECT_EQ(fx->childCount(), 1u);  // only Sparks is left
}

// A confetti burst: pieces leave upward inside the cone, gravity turns them back down, and each turns.
TEST(ParticleSystem, AConeGravityAndSpinShapeABurst) {
    testing_support::Harness h;
    ParticleSystem* burst = nullptr;
    h.BuildScene("s", [&](engine::Scene&) {
        burst = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
        burst->ParticleSprite = Square(Color::White(), 4);
        burst->Count = 40;
        burst->Lifetime = 3.f;
        burst->Speed = 500.f;
        // 90 degrees points up, and a spread of 90 means 45 to either side.
        burst->Direction = 90.f;
        burst->Spread = 90.f;
        burst->Gravity = 1000.f;
        burst->Spin = 300.f;
        burst->PlayOnAwake = false;
    });
    burst->Play();
    // Pieces are 0.01 s old after two frames, since the first only emits them. They have flown
    // about 5 units, while gravity has pulled them down by no more than 0.1, which the slack of
    // 0.2 below covers.
    h.Step(2, 0.01);
    GameObject* fx = burst->gameObject();
    ASSERT_EQ(fx->childCount(), 40u);
    std::vector<float> turns;
    for (std::size_t i = 0; i < fx->childCount(); ++i) {
        const Vector3 p = fx->GetChild(i)->transform().localPosition();
        EXPECT_GT(p.y, std::fabs(p.x) - 0.2f) << "inside the 45-degree half cone around up";
        turns.push_back(fx->GetChild(i)->transform().localRotationZ());
    }
    // The pieces must not share one spin, or the first and last would have turned by the same
    // angle.
    EXPECT_NE(turns.front(), turns.back());
    // Even the fastest piece is back below its start: 650 × 1.71 is about 1112 up, and gravity
    // takes off 500 × 1.71², about 1462. The lifetime of 3 s keeps the pieces in existence for the
    // check.
    h.Step(34, 0.05);  // 1.71 s: at most 650 units a second up, gravity has taken over
    for (std::size_t i = 0; i < fx->childCount(); ++i)
        EXPECT_LT(fx->GetChild(i)->transform().localPosition().y, 0.f);
}
