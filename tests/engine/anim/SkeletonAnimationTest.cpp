/*
 * Plays named clips on a SkeletonAnimation's tracks and checks the pose and the order and number
 * of notifications. Clips go into a SkeletonData, which the component gets as its Data while the
 * scene is built; SetAnimation then starts an entry on a track, and stepping frames moves it on.
 * Handlers are added to the entry that SetAnimation returns, so a completion has to arrive in a
 * later step, not inside that call. Where a child named Ring exists, its x scale shows how far the
 * clip has run.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

constexpr double kDt = 0.1;

// The last key sets the clip's length. Keys without tangents are flat, so the scale eases from 0
// to 2: it is 1 halfway, but about 1.48 at two thirds.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetCurve("Ring", "", "localScale.x", AnimationCurve({Keyframe(0.f, 0.f), Keyframe(length, 2.f)}));
    if (loop) clip->SetWrapMode(WrapMode::Loop);
    return clip;
}

// A found mark: "explosion" once, then "idle" in a loop once the explosion completes.
class Mark : public Component {
public:
    // Needs a SkeletonAnimation on the same object with its Data already set, because it starts
    // the first clip right here.
    void Awake() override {
        _Skeleton = GetComponent<SkeletonAnimation>();
        auto entry = _Skeleton->SetAnimation(0, "explosion", false);
        entry->CompleteEvent.Add(this, &Mark::ExplosionCompleteHandler);
        entry->EndEvent.Add(this, &Mark::ExplosionEndHandler);
    }
    void ExplosionCompleteHandler(TrackEntry& e) {
        // Noted before SetAnimation replaces the explosion, so that the entry's end cannot be
        // noted ahead of its completion.
        notes.push_back("complete " + e.animationName());
        // The handler takes itself off the event while that event is calling it, so the event must
        // allow changes during a call.
        e.CompleteEvent.Remove(this, &Mark::ExplosionCompleteHandler);
        auto idle = _Skeleton->SetAnimation(0, "idle", true);
        // These handlers capture this, so the Mark must still exist whenever the idle entry
        // notifies.
        idle->CompleteEvent.Add([this](TrackEntry& i) { notes.push_back("complete " + i.animationName()); });
        idle->EndEvent.Add([this](TrackEntry& i) { notes.push_back("end " + i.animationName()); });
    }
    void ExplosionEndHandler(TrackEntry& e) { notes.push_back("end " + e.animationName()); }

    std::vector<std::string> notes;

private:
    SkeletonAnimation* _Skeleton = nullptr;
};

}  // namespace

TEST(SkeletonAnimation, CompletionAndEndArriveInOrder) {
    testing_support::Harness h;
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation("explosion", Clip("explosion", 0.3f));
    data->AddAnimation("idle", Clip("idle", 0.5f, true));
    GameObject* mark = nullptr;
    GameObject* ring = nullptr;
    h.BuildScene("level", [&](engine::Scene&) {
        mark = GameObject::Create("Found");
        ring = GameObject::Create("Ring", mark);
        // The skeleton and its Data come before Mark, whose Awake looks the component up and
        // starts "explosion".
        mark->AddComponent<SkeletonAnimation>()->Data = data;
        mark->AddComponent<Mark>();
    });
    auto* skeleton = mark->GetComponent<SkeletonAnimation>();
    auto* m = mark->GetComponent<Mark>();
    EXPECT_FLOAT_EQ(skeleton->GetDuration("explosion"), 0.3f);

    h.Step(2, kDt);
    EXPECT_NEAR(ring->transform().localScale().x, 2.f * (20.f / 27.f),
                1e-4f);  // flat keys: 3s² − 2s³ at s = 2/3
    EXPECT_TRUE(m->notes.empty());
    // The third frame reaches 0.3 s. Completion, the explosion's end and the change to "idle" all
    // fall in this one frame.
    h.Step(1, kDt);
    EXPECT_EQ(m->notes, (std::vector<std::string>{"complete explosion", "end explosion"}));
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName(), "idle");

    h.Step(10, kDt);  // 1 s of a 0.5 s loop: two completions, no end
    EXPECT_EQ(m->notes.size(), 4u);
    EXPECT_EQ(m->notes.back(), "complete idle");
    // ClearTrack reports the end inside the call, without a frame in between, and leaves the track
    // with no current entry.
    skeleton->ClearTrack(0);
    EXPECT_EQ(m->notes.back(), "end idle");
    EXPECT_EQ(skeleton->GetCurrent(0), nullptr);
    // An empty track stays silent: the count remains at two notes from the explosion and three
    // from idle.
    h.Step(3, kDt);
    EXPECT_EQ(m->notes.size(), 5u);
}

TEST(SkeletonAnimation, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    testing_support::Harness h;
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation("hint", Clip("hint", 0.2f));
    GameObject* fx = nullptr;
    h.BuildScene("level", [&](engine::Scene&) {
        fx = GameObject::Create("Hint");
        GameObject::Create("Ring", fx);
        fx->AddComponent<SkeletonAnimation>()->Data = data;
    });
    auto* skeleton = fx->GetComponent<SkeletonAnimation>();
    int completions = 0;
    skeleton->SetAnimation(0, "hint", false)->CompleteEvent.Add([&](TrackEntry&) { ++completions; });
    // 0.6 s is three times the clip's length, yet the entry completes once and the scale stays at
    // the last key's value.
    h.Step(6, kDt);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(fx->FindChild("Ring")->transform().localScale().x, 2.f);
}

TEST(SkeletonAnimation, UnknownClipIsLoggedAndCompletesAtOnce) {
    testing_support::Harness h;
    GameObject* fx = nullptr;
    h.BuildScene("level", [&](engine::Scene&) {
        fx = GameObject::Create("Pointer");
        fx->AddComponent<SkeletonAnimation>()->Data = std::make_shared<SkeletonData>();
    });
    auto* skeleton = fx->GetComponent<SkeletonAnimation>();
    bool completed = false;
    // An unknown name still gives an entry, so a caller can wait for its completion as usual. That
    // arrives in the next step, which leaves time to add the handler below.
    auto entry = skeleton->SetAnimation(0, "tap_appear", false);
    ASSERT_NE(entry, nullptr);
    entry->CompleteEvent.Add([&](TrackEntry& e) {
        completed = true;
        // Destroys the component's own object from inside its notification, so the update in
        // progress must survive that. The object can no longer be found once the step is over.
        Destroy(e.trackIndex() == 0 ? fx : nullptr);
    });
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Not found animation <tap_appear>"));
    EXPECT_EQ(skeleton->GetDuration("tap_appear"), 0.f);
    h.Step(1, kDt);
    EXPECT_TRUE(completed);
    EXPECT_EQ(GameObject::Find("Pointer"), nullptr);
}

TEST(SkeletonAnimation, StartingClipAndCloneFromTemplate) {
    testing_support::Harness h;
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation("Rabbit_idle", Clip("Rabbit_idle", 1.f, true));
    GameObject* templ = nullptr;
    h.BuildScene("result", [&](engine::Scene&) {
        templ = GameObject::Create("Rabbit");
        GameObject::Create("Ring", templ);
        auto* s = templ->AddComponent<SkeletonAnimation>();
        s->Data = data;
        // The starting clip is given by name, and the copy must carry the name and the loop flag
        // over.
        s->AnimationName = "Rabbit_idle";
        s->Loop = true;
        templ->SetActive(false);
    });
    GameObject* clone = Instantiate(templ);
    // Activating the clone is what starts the clip: there is no SetAnimation call, and the entry
    // is there before a frame has run.
    clone->SetActive(true);
    auto entry = clone->GetComponent<SkeletonAnimation>()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->loop());
    h.Step(5, kDt);
    // Halfway through the 1 s clip the eased value is 3 × 0.25 − 2 × 0.125 = 0.5, times 2.
    EXPECT_NEAR(clone->FindChild("Ring")->transform().localScale().x, 1.f, 1e-4f);
}

TEST(SkeletonAnimation, AThrowingHandlerDoesNotSilenceLaterNotifications) {
    testing_support::Harness h;
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation("hint", Clip("hint", 0.1f));
    GameObject* fx = nullptr;
    h.BuildScene("level", [&](engine::Scene&) {
        fx = GameObject::Create("Hint");
        fx->AddComponent<SkeletonAnimation>()->Data = data;
    });
    auto* skeleton = fx->GetComponent<SkeletonAnimation>();
    // The exception has to be caught and logged within the step; if it left Step, the test would
    // fail there.
    skeleton->SetAnimation(0, "hint", false)->CompleteEvent.Add([](TrackEntry&) {
        throw std::runtime_error("boom");
    });
    h.Step(1, kDt);
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "boom"));
    int starts = 0;
    // Added after the first SetAnimation, so only the second one is counted. The start is reported
    // during the call itself, with no step needed.
    skeleton->StartEvent.Add([&](TrackEntry&) { ++starts; });
    skeleton->SetAnimation(0, "hint", false);
    EXPECT_EQ(starts, 1);
}
