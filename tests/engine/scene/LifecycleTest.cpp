/*
 * Pins down when lifecycle callbacks run and in what order. The main part is a table: each case
 * drives a fresh Harness with Recorder components, and CallOrderTable compares the strings they
 * wrote with the expected list. Entries starting with "--" are pushed by the case itself, to
 * separate what a call does at once from what a later frame does. The remaining tests use small
 * local components to cover coroutines, scene building and a callback that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "tests/engine/scene/Recorder.h"
#include "tests/support/Harness.h"

using engine::GameObject;
using testing_support::Harness;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Each case builds objects, acts on them over a few frames and compares the journal.
struct LifecycleCase {
    const char* name;
    // Gets a new harness and an empty journal; the recorders it adds keep a pointer to that
    // journal.
    std::function<void(Harness&, Journal&)> run;
    Journal expected;
};

// Frames are run with only Update/LateUpdate filtered out of the journal where a case says so.
Journal WithoutFrameCalls(const Journal& j) {
    Journal out;
    // Both names are searched for because ".LateUpdate" does not contain ".Update": the dot stands
    // before "Late".
    for (const auto& e : j)
        if (e.find(".Update") == std::string::npos && e.find(".LateUpdate") == std::string::npos)
            out.push_back(e);
    return out;
}

const LifecycleCase kCases[] = {
    {"added to an active object: Awake and OnEnable at once, Start before the first Update",
     [](Harness& h, Journal& j) {
         auto* g = GameObject::Create("a");
         g->AddComponent<Recorder>(&j, "a");
         j.push_back("-- frame");
         h.Step(2);
     },
     {"a.Awake", "a.OnEnable", "-- frame", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
      "a.LateUpdate"}},

    {"added to an inactive object: nothing until the object is first activated",
     [](Harness& h, Journal& j) {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         g->AddComponent<Recorder>(&j, "a");
         // This frame leaves no entry: an inactive object gets neither Awake nor Start nor Update.
         h.Step(1);
         j.push_back("-- activate");
         // Awake comes with the first activation only; the second adds just OnEnable. No frame
         // follows, so no Start is expected.
         g->SetActive(true);
         g->SetActive(false);
         g->SetActive(true);
     },
     {"-- activate", "a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}},

    {"an inactive parent holds back its children; activating it wakes the tree parent first",
     [](Harness&, Journal& j) {
         auto* p = GameObject::Create("p");
         p->SetActive(false);
         auto* c = GameObject::Create("c", p);
         // The child's recorder is added before the parent's, so the parent-first order expected
         // below comes from the tree and not from the order of adding.
         c->AddComponent<Recorder>(&j, "c");
         p->AddComponent<Recorder>(&j, "p");
         j.push_back("-- activate");
         p->SetActive(true);
     },
     {"-- activate", "p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}},

    {"a disabled component is awoken but not enabled, and gets no Start or Update",
     [](Harness& h, Journal& j) {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         auto* r = g->AddComponent<Recorder>(&j, "a");
         // Disabled while the object is still inactive, so activation runs Awake alone. OnEnable
         // waits for SetEnabled(true), and Start for the frame after it.
         r->SetEnabled(false);
         g->SetActive(true);
         h.Step(1);
         j.push_back("-- enable");
         r->SetEnabled(true);
         h.Step(1);
     },
     {"a.Awake", "-- enable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},

    {"deferred destruction: the object lives to the end of the frame, then OnDisable and OnDestroy",
     [](Harness& h, Journal& j) {
         auto* g = GameObject::Create("a");
         g->AddComponent<Recorder>(&j, "a");
         GameObject::Create("b", g)->AddComponent<Recorder>(&j, "b");
         h.Step(1);
         // Only requests the destruction: the next frame still runs Update and LateUpdate for both
         // objects. Then the whole tree gets OnDisable before either object gets OnDestroy, and
         // the last frame adds nothing after its marker.
         engine::Destroy(g);
         j.push_back("-- requested");
         h.Step(1);
         j.push_back("-- after");
         h.Step(1);
     },
     {"a.Awake",      "a.OnEnable",  "b.Awake",     "b.OnEnable",   "a.Start",
      "b.Start",      "a.Update",    "b.Update",    "a.LateUpdate", "b.LateUpdate",
      "-- requested", "a.Update",    "b.Update",    "a.LateUpdate", "b.LateUpdate",
      "a.OnDisable",  "b.OnDisable", "a.OnDestroy", "b.OnDestroy",  "-- after"}},

    {"a never activated object is destroyed without any callback",
     [](Harness& h, Journal& j) {
         auto* g = GameObject::Create("a");
         g->SetActive(false);
         g->AddComponent<Recorder>(&j, "a");
         // OnDestroy is paired with Awake: a component that was not awoken gets neither.
         engine::Destroy(g);
         h.Step(1);
     },
     {}},

    {"application notifications reach active and enabled components only",
     [](Harness& h, Journal& j) {
         GameObject::Create("a")->AddComponent<Recorder>(&j, "a");
         auto* off = GameObject::Create("off");
         off->AddComponent<Recorder>(&j, "off");
         off->SetActive(false);
         // Removes the set-up calls, among them the OnDisable of "off", so a later entry from that
         // object would make the comparison fail.
         j.clear();
         h.Step(1);
         engine::Application::NotifyPause(true);
         engine::Application::NotifyPause(true);  // no change, no second call
         engine::Application::NotifyPause(false);
         engine::Application::NotifyFocus(false);
         engine::Application::NotifyQuit();
     },
     {"a.Start", "a.Update", "a.LateUpdate", "a.Pause", "a.Resume", "a.Blur", "a.Quit"}},
};

}  // namespace

TEST(Lifecycle, CallOrderTable) {
    for (const auto& c : kCases) {
        // Declared outside the inner block because the harness tears the scene down at the closing
        // brace, and recorders still alive write to the journal then.
        Journal journal;
        Journal inside;
        {
            Harness h;
            c.run(h, journal);
            inside = journal;  // what the case did, before the harness tears the scene down
        }
        EXPECT_EQ(inside, c.expected) << c.name;
    }
}

TEST(Lifecycle, DeactivationStopsTimedSequencesButDisablingAComponentDoesNot) {
    Harness h;
    struct Ticker : engine::Component {
        int ticks = 0;
        engine::Coroutine Run() {
            // The loop has no exit of its own, so the coroutine ends only when something outside
            // stops it.
            for (;;) {
                ++ticks;
                co_await engine::WaitFrame();
            }
        }
    };
    auto* g = GameObject::Create("t");
    auto* t = g->AddComponent<Ticker>();
    t->StartCoroutine(t->Run());
    h.Step(2);
    // One tick on starting and one for each of the two frames: 1 + 2 = 3.
    EXPECT_EQ(t->ticks, 3);
    t->SetEnabled(false);
    h.Step(1);
    EXPECT_EQ(t->ticks, 4);
    g->SetActive(false);
    h.Step(2);
    g->SetActive(true);
    h.Step(2);
    // Still 4: deactivation ended the coroutine, and activating the object again does not resume
    // it.
    EXPECT_EQ(t->ticks, 4);
}

TEST(Lifecycle, SceneBuilderWakesTheTreeAfterFieldsAreSet) {
    Harness h;
    struct Configured : engine::Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Configured* c = nullptr;
    // Inside the builder, AddComponent does not call Awake at once as it does on an active object
    // elsewhere. If it did, seenInAwake would be 0, since value is set one line later.
    h.BuildScene("built", [&](engine::Scene&) {
        c = GameObject::Create("x")->AddComponent<Configured>();
        c->value = 7;
    });
    EXPECT_EQ(c->seenInAwake, 7);
}

TEST(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Journal j;  // outlives the harness, which tears the scene down
    Harness h;
    struct Throws : engine::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("bad")->AddComponent<Throws>();
    GameObject::Create("good")->AddComponent<Recorder>(&j, "good");
    h.Step(1);
    // The message is made of the callback, the object's name and the text of the exception.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Exception in Update of 'bad': boom"));
    // The harness is still alive here, so no OnDisable or OnDestroy is in the journal yet.
    EXPECT_EQ(WithoutFrameCalls(j), (Journal{"good.Awake", "good.OnEnable", "good.Start"}));
}
