/*
 * Checks on which frame suspended sequences and delayed calls continue, and what ends them early.
 * A component's sequences log named marks together with the current frame number; a test starts
 * one, advances simulated frames of a chosen length through the harness, then compares the logs
 * with a worked-out schedule. Starting a sequence already runs it to its first suspension, so
 * marks can exist before any step. Each harness is built before its runner, and the later tests
 * cover stopping, exceptions, destruction and inactive objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using engine::Coroutine;
using engine::GameObject;
using testing_support::Harness;

namespace {

struct Runner : engine::Component {
    // Mark() grows this list and `frames` together, so equal indexes match only until a test
    // clears `marks` alone, as several do between phases.
    std::vector<std::string> marks;
    std::vector<long long> frames;  // frame number of each mark
    bool flag = false;

    void Mark(const std::string& m) {
        marks.push_back(m);
        frames.push_back(static_cast<long long>(engine::Time::FrameCount()));
    }
    Coroutine Seconds(float s) {
        Mark("start");
        co_await engine::WaitSeconds(s);
        Mark("resumed");
    }
    Coroutine Realtime(float s) {
        co_await engine::WaitRealtime(s);
        Mark("resumed");
    }
    Coroutine Frames(int n) {
        // Each pass suspends once, so n = 3 marks in the third frame, and n = 0 would mark without
        // suspending at all.
        for (int i = 0; i < n; ++i) co_await engine::WaitFrame();
        Mark("resumed");
    }
    Coroutine EndOfFrame() {
        co_await engine::WaitEndOfFrame();
        Mark("end");
    }
    Coroutine Until() {
        // The condition reads the member through `this`, so a test can change `flag` between steps
        // and have the waiting sequence notice.
        co_await engine::WaitUntil([this] { return flag; });
        Mark("until");
    }
    Coroutine Inner() {
        Mark("inner-start");
        co_await engine::WaitFrame();
        Mark("inner-end");
    }
    Coroutine Outer() {
        Mark("outer-start");
        // Inner runs to its own wait at once, and Outer goes on in the same frame in which Inner
        // finishes.
        co_await Inner();
        Mark("outer-end");
    }
    Coroutine Forever() {
        for (;;) {
            Mark("tick");
            co_await engine::WaitFrame();
        }
    }
    Coroutine StopsItself() {
        Mark("a");
        co_await engine::WaitFrame();
        StopAllCoroutines();
        Mark("b");  // still runs to the next suspension, like the engine's own sequences
        co_await engine::WaitFrame();
        Mark("never");
    }
    Coroutine Throws() {
        // Waiting first makes the exception surface while a frame is being stepped, not inside
        // StartCoroutine.
        co_await engine::WaitFrame();
        throw std::runtime_error("bad step");
    }
    void Late() { Mark("late"); }
    void Repeat() { Mark("repeat"); }
};

Runner* MakeRunner() {
    return GameObject::Create("runner")->AddComponent<Runner>();
}

}  // namespace

// Frame numbers: the runner starts its sequences before frame 1, so "resumed in frame k" = k-th frame.
TEST(Coroutine, WaitsResumeOnTheExpectedFrame) {
    struct Case {
        const char* name;
        double dt;
        // Takes the runner as an argument because the table is built before any case's runner
        // exists.
        std::function<Coroutine(Runner&)> start;
        long long frame;  // frame of the last mark
    };
    const Case cases[] = {
        {"0.05 s with 0.02 s frames: third frame", 0.02, [](Runner& r) { return r.Seconds(0.05f); }, 3},
        {"0.04 s with 0.02 s frames: exactly at the second frame", 0.02,
         [](Runner& r) { return r.Seconds(0.04f); }, 2},
        {"0 s waits for the next frame", 0.02, [](Runner& r) { return r.Seconds(0.f); }, 1},
        {"one frame", 0.5, [](Runner& r) { return r.Frames(1); }, 1},
        {"three frames", 0.5, [](Runner& r) { return r.Frames(3); }, 3},
        {"end of frame comes in the same frame", 0.02, [](Runner& r) { return r.EndOfFrame(); }, 1},
        {"real time 0.1 s with 0.03 s frames: fourth frame", 0.03, [](Runner& r) { return r.Realtime(0.1f); },
         4},
    };
    for (const auto& c : cases) {
        // A new harness for each case lets every expected frame number count from 1.
        Harness h;
        Runner* r = MakeRunner();
        r->StartCoroutine(c.start(*r));
        // Six frames go past the latest expected one (4), so a late resume shows up as a wrong
        // number. For 0.1 s at 0.03 s a frame, three frames give 0.09 and the fourth 0.12.
        h.Step(6, c.dt);
        ASSERT_FALSE(r->frames.empty()) << c.name;
        EXPECT_EQ(r->frames.back(), c.frame) << c.name;
    }
}

TEST(Coroutine, GameTimeWaitsFollowTimeScaleAndRealTimeWaitsDoNot) {
    Harness h;
    Runner* r = MakeRunner();
    engine::Time::SetTimeScale(0.f);
    r->StartCoroutine(r->Seconds(0.1f));
    Runner* rt = MakeRunner();
    rt->StartCoroutine(rt->Realtime(0.1f));
    // Ten frames make 0.2 s of real time, twice the wait, while game time stands still at scale 0.
    h.Step(10, 0.02);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"start"}));
    EXPECT_EQ(rt->marks, (std::vector<std::string>{"resumed"}));
}

TEST(Coroutine, UntilNestedStopAndErrors) {
    Harness h;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Until());
    h.Step(3);
    EXPECT_TRUE(r->marks.empty());
    r->flag = true;
    h.Step(1);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"until"}));

    r->marks.clear();
    r->StartCoroutine(r->Outer());
    EXPECT_EQ(r->marks, (std::vector<std::string>{"outer-start", "inner-start"}));  // first steps run at once
    h.Step(1);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));

    r->marks.clear();
    auto id = r->StartCoroutine(r->Forever());
    h.Step(2);
    r->StopCoroutine(id);
    h.Step(2);
    // One tick at the start and one in each of two frames make three; the two frames after the
    // stop add none.
    EXPECT_EQ(r->marks.size(), 3u);

    r->marks.clear();
    r->StartCoroutine(r->StopsItself());
    h.Step(3);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"a", "b"}));

    r->StartCoroutine(r->Throws());
    h.Step(2);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Exception in timed sequence: bad step"));
}

TEST(Coroutine, SequencesEndWithTheirObjectAndCannotStartOnAnInactiveOne) {
    Harness h;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Outer());
    h.Step(1);
    // Outer finished in the frame just stepped, so Forever is the sequence still suspended here.
    engine::Destroy(r->gameObject());
    h.Step(3);  // the frames of the destroyed component's sequences are freed, never resumed

    Runner* r2 = MakeRunner();
    r2->gameObject()->SetActive(false);
    EXPECT_FALSE(r2->StartCoroutine(r2->Forever()));
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Error, "Coroutine couldn't be started"));
}

TEST(Coroutine, DelayedCallsRunOnGameTimeAndCanBeCancelled) {
    Harness h;
    Runner* r = MakeRunner();
    r->Invoke(&Runner::Late, 0.1f);
    r->InvokeRepeating(&Runner::Repeat, 0.05f, 0.05f);
    EXPECT_TRUE(r->IsInvoking(&Runner::Late));
    h.Step(5, 0.02);  // t = 0.10: late due; repeats at 0.06 (frame 3) and 0.10 (frame 5)
    EXPECT_EQ(r->marks, (std::vector<std::string>{"repeat", "late", "repeat"}));
    // The second repeat falls due at 0.05 + 0.05 = 0.10, counted from the first due time. Counted
    // from the frame that ran it (0.06), it would be due at 0.11 and slip to frame 6.
    EXPECT_EQ(r->frames, (std::vector<long long>{3, 5, 5}));
    EXPECT_FALSE(r->IsInvoking(&Runner::Late));
    r->CancelInvoke(&Runner::Repeat);
    r->marks.clear();
    h.Step(10, 0.02);
    EXPECT_TRUE(r->marks.empty());

    // Delayed calls survive deactivation but not destruction.
    r->Invoke(&Runner::Late, 0.05f);
    r->gameObject()->SetActive(false);
    // Five frames reach 0.10 s, past the 0.05 s delay, with the object inactive throughout.
    h.Step(5, 0.02);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"late"}));
    r->Invoke(&Runner::Late, 0.05f);
    engine::DestroyImmediate(r->gameObject());
    // The runner is gone, so its marks can't be read; the step just carries time past the moment
    // the pending call was due.
    h.Step(5, 0.02);
}
