/*
 * Plays clips on small scenes in frames of 0.1 s and checks what they leave on the objects:
 * positions, active flags, event calls and log lines. The Animation tests share one scene and one
 * clip, which Build puts together; a test then starts a clip by name, steps frames and compares
 * the state's time with the pose. The expected numbers are frame count × 0.1 s × speed, so
 * changing the step or the clip's keys shifts them throughout. The last test drives clips through
 * Animator states, where the end of one state leads into the next.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

constexpr double kDt = 0.1;

// x goes 0 → 100 linearly over 1 s; a child is switched off from 0.5 s on; an event at 0.5 s.
std::shared_ptr<AnimationClip> OpenClip() {
    auto clip = std::make_shared<AnimationClip>("open");
    // Both tangents equal the slope, 100 units over 1 s, which makes the curve a straight line:
    // 0.5 s gives 50 and 0.7 s gives 70. The position checks rely on this.
    clip->SetCurve("", "Transform", "localPosition.x",
                   AnimationCurve({Keyframe(0.f, 0.f, 100.f, 100.f), Keyframe(1.f, 100.f, 100.f, 100.f)}));
    // The infinite outgoing tangent makes a step: the value holds at 1 until the key at 0.5 s and
    // then drops to 0, with no blend between.
    clip->SetCurve(
        "Badge", "GameObject", "m_IsActive",
        AnimationCurve({Keyframe(0.f, 1.f, 0.f, INFINITY), Keyframe(0.5f, 0.f), Keyframe(1.f, 0.f)}));
    // The 7 is the integer parameter that Receiver stores in lastInt, so a test can tell that the
    // event's data arrived along with the call.
    clip->AddEvent(AnimationEvent{0.5f, "Halfway", "", 0.f, 7});
    return clip;
}

class Receiver : public Component {
public:
    void Halfway(const AnimationEvent& e) {
        calls++;
        lastInt = e.intParameter;
    }
    int calls = 0;
    int lastInt = 0;
};

struct Fixture {
    GameObject* root = nullptr;
    GameObject* badge = nullptr;
    Animation* anim = nullptr;
    Receiver* receiver = nullptr;
};

Fixture Build(testing_support::Harness& h) {
    Fixture s;
    // The pointers are filled in by the callback through a reference to s, so it has to run before
    // Build returns its copy.
    h.BuildScene("anim", [&](engine::Scene&) {
        s.root = GameObject::Create("Panel");
        s.badge = GameObject::Create("Badge", s.root);
        s.anim = s.root->AddComponent<Animation>();
        s.receiver = s.root->AddComponent<Receiver>();
        s.anim->AddClip(OpenClip(), "open");
    });
    // The clip holds only the name "Halfway"; this ties the name to a method. It runs again in
    // later tests, whose exact call counts still expect one call per pass of the event.
    AnimationEvents::Register<Receiver>("Halfway", &Receiver::Halfway);
    return s;
}

float X(const Fixture& s) {
    return s.root->transform().localPosition().x;
}

}  // namespace

TEST(Animation, ReversedMidwayAtMinusTwoStopsAtZeroOnTheFrameItGetsThere) {
    testing_support::Harness h;
    Fixture s = Build(h);
    std::vector<std::int64_t> endedFrames;
    s.anim->ClipEndedEvent.Add([&](const std::string& name) {
        EXPECT_EQ(name, "open");
        endedFrames.push_back(Time::FrameCount());
    });

    ASSERT_TRUE(s.anim->Play("open"));
    h.Step(5, kDt);
    AnimationState* st = s.anim->GetState("open");
    EXPECT_NEAR(st->time(), 0.5f, 1e-5f);
    EXPECT_NEAR(X(s), 50.f, 1e-3f);
    EXPECT_TRUE(s.anim->isPlaying());

    st->SetSpeed(-2.f);  // 0.5 s left to go back at 0.2 s per frame: stops in the third frame
    h.Step(2, kDt);
    // Two frames at speed −2 take off 2 × 0.2 s, so 0.5 s becomes 0.1 s.
    EXPECT_NEAR(st->time(), 0.1f, 1e-5f);
    EXPECT_TRUE(s.anim->isPlaying());
    // Read before the step, so the frame about to run has the next number.
    const auto stopFrame = Time::FrameCount() + 1;
    h.Step(1, kDt);
    EXPECT_FALSE(s.anim->isPlaying());
    // A full step would lead to −0.1 s. The time is held at the clip's start instead, hence the
    // exact comparison with 0.
    EXPECT_EQ(st->time(), 0.f);
    EXPECT_EQ(X(s), 0.f);
    EXPECT_TRUE(s.badge->activeSelf());
    ASSERT_EQ(endedFrames.size(), 1u);
    EXPECT_EQ(endedFrames[0], stopFrame);
    // The halfway event was passed going forward and again going back.
    EXPECT_EQ(s.receiver->calls, 2);
    EXPECT_EQ(s.receiver->lastInt, 7);

    // A clip that has stopped must not report its end again in later frames.
    h.Step(3, kDt);
    EXPECT_EQ(endedFrames.size(), 1u);
}

TEST(Animation, BackwardFromNormalisedOneStopsAtZeroAndForwardEndsAtLength) {
    testing_support::Harness h;
    Fixture s = Build(h);
    AnimationState* st = s.anim->GetState("open");
    st->SetSpeed(-2.f);
    // Speed and time are set before Play, which has to keep them: starting from 1 s, four frames
    // of 0.2 s backward leave 0.2 s, and the fifth reaches 0.
    st->SetNormalizedTime(1.f);
    s.anim->Play("open");
    h.Step(4, kDt);
    EXPECT_TRUE(s.anim->isPlaying());
    EXPECT_NEAR(st->normalizedTime(), 0.2f, 1e-5f);
    h.Step(1, kDt);
    EXPECT_FALSE(s.anim->isPlaying());
    EXPECT_EQ(st->normalizedTime(), 0.f);

    // Played forward after that, it runs its whole length and holds the end pose.
    st->SetSpeed(1.f);
    // Without a name, Play picks the clip itself; "open" is the only one here.
    s.anim->Play();
    // Ten frames of 0.1 s are exactly the clip's length, so the end must be noticed in the tenth
    // frame and not one later.
    h.Step(10, kDt);
    EXPECT_FALSE(s.anim->isPlaying());
    EXPECT_EQ(X(s), 100.f);
    EXPECT_FALSE(s.badge->activeSelf());
    // Playing the finished clip again starts it over.
    s.anim->Play("open");
    h.Step(1, kDt);
    EXPECT_NEAR(X(s), 10.f, 1e-3f);
}

TEST(Animation, SampleResetsThePoseAndStopKeepsIt) {
    testing_support::Harness h;
    Fixture s = Build(h);
    s.anim->Play("open");
    h.Step(7, kDt);
    // Stopped at 0.7 s: x stays at 70 and the badge stays off, since the pose is past the 0.5 s
    // switch.
    s.anim->Stop();
    h.Step(2, kDt);
    EXPECT_NEAR(X(s), 70.f, 1e-3f);
    EXPECT_FALSE(s.badge->activeSelf());
    // SampleAt writes the pose at once; no frame is stepped before the checks.
    s.anim->SampleAt("open", 0.f);
    EXPECT_EQ(X(s), 0.f);
    EXPECT_TRUE(s.badge->activeSelf());
}

TEST(Animation, UnknownNamesAndNullClipsAreLoggedNotFatal) {
    testing_support::Harness h;
    Fixture s = Build(h);
    EXPECT_FALSE(s.anim->Play("nope"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Not found animation <nope>"));
    EXPECT_EQ(s.anim->AddClip(nullptr, "x"), nullptr);
    EXPECT_EQ(s.anim->GetClipCount(), 1);
    // There is no result to check: the call only has to return for a name that does not exist.
    s.anim->SampleAt("nope", 0.f);

    // This clip has no curves, just an event at time 0 that nothing is registered for. One frame
    // is enough to pass it and log the warning.
    auto lonely = std::make_shared<AnimationClip>("lonely");
    lonely->AddEvent(AnimationEvent{0.f, "Nobody", "", 0.f, 0});
    s.anim->AddClip(lonely, "lonely");
    s.anim->Play("lonely");
    h.Step(1, kDt);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning,
                                 "Animation event <Nobody> of clip <lonely> on <Panel> has no receiver"));
}

TEST(Animation, LoopingClipWrapsAndFiresItsEventEveryLap) {
    testing_support::Harness h;
    Fixture s = Build(h);
    // The wrap mode belongs to the clip, so a second clip is made and "open" keeps playing just
    // once.
    auto loop = OpenClip();
    loop->SetWrapMode(WrapMode::Loop);
    s.anim->AddClip(loop, "loop");
    s.anim->Play("loop");
    h.Step(25, kDt);  // 2.5 s: laps at 0.5, 1.5, 2.5
    EXPECT_TRUE(s.anim->isPlaying());
    EXPECT_NEAR(s.anim->GetState("loop")->time(), 0.5f, 1e-4f);
    EXPECT_EQ(s.receiver->calls, 3);
}

TEST(Animation, CloneCopiesClipsButNotPlayback) {
    testing_support::Harness h;
    Fixture s = Build(h);
    s.anim->Play("open");
    h.Step(3, kDt);
    // Copied while the original is at 0.3 s. One frame later the copy stands at 10 and the
    // original at 40, so the two keep separate times.
    GameObject* copy = Instantiate(s.root);
    auto* anim = copy->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play());
    h.Step(1, kDt);
    EXPECT_NEAR(copy->transform().localPosition().x, 10.f, 1e-3f);
    EXPECT_NEAR(X(s), 40.f, 1e-3f);
}

TEST(Animator, PlaysNamedStatesAndMovesOnWhenAStateEnds) {
    testing_support::Harness h;
    GameObject* button = nullptr;
    Animator* animator = nullptr;
    auto shake = std::make_shared<AnimationClip>("Shake");
    // The keys lie on frame boundaries: the first step lands on the peak of 15 degrees, the second
    // on the last key at 0.2 s.
    shake->SetCurve("", "", "localEulerAngles.z",
                    AnimationCurve({Keyframe(0.f, 0.f), Keyframe(0.1f, 15.f), Keyframe(0.2f, 0.f)}));
    auto idle = std::make_shared<AnimationClip>("Idle");
    idle->SetCurve("", "", "localScale.x", AnimationCurve({Keyframe(0.f, 1.f), Keyframe(1.f, 1.f)}));
    idle->SetWrapMode(WrapMode::Loop);
    h.BuildScene("ui", [&](engine::Scene&) {
        button = GameObject::Create("HintButton");
        animator = button->AddComponent<Animator>();
        animator->AddState("Idle", idle);
        // The last argument names the state that follows once Shake has ended.
        animator->AddState("Shake", shake, 1.f, "Idle");
        animator->DefaultState = "Idle";
    });
    EXPECT_TRUE(animator->IsInState("Idle"));
    std::vector<std::string> ended;
    animator->StateEndedEvent.Add([&](const std::string& n) { ended.push_back(n); });

    ASSERT_TRUE(animator->Play("Shake"));
    h.Step(1, kDt);
    EXPECT_NEAR(button->transform().localRotationZ(), 15.f, 1e-3f);
    // The clip ends in this frame, and the change to Idle happens in it too. Idle animates only
    // the scale, so the rotation of exactly 0 comes from Shake's last key.
    h.Step(1, kDt);
    EXPECT_EQ(ended, std::vector<std::string>{"Shake"});
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(button->transform().localRotationZ(), 0.f);

    // A failed Play leaves the current state running.
    EXPECT_FALSE(animator->Play("Win"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Not found animation <Win>"));
    EXPECT_TRUE(animator->IsInState("Idle"));
}
