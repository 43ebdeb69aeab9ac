#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnA(int v) { calls->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { calls->push_back(name + ".B" + std::to_string(v)); }
};

}  // namespace

TEST(Event, MemberPairsAddAndRemoveLikeDelegates) {
    std::vector<std::string> calls;
    Listener x{&calls, "x"}, y{&calls, "y"};
    Event<int> e;
    e.Add(&x, &Listener::OnA);
    e.Add(&y, &Listener::OnA);
    e.Add(&x, &Listener::OnB);
    e.Add(&x, &Listener::OnA);  // a second subscription of the same pair
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.A1", "y.A1", "x.B1", "x.A1"}));

    calls.clear();
    e.Remove(&x, &Listener::OnA);  // removes the most recent matching pair only
    e.Remove(&y, &Listener::OnB);  // not subscribed: nothing happens
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.A2", "y.A2", "x.B2"}));

    calls.clear();
    e.Remove(&x, &Listener::OnA);
    e.Remove(&y, &Listener::OnA);
    e.Remove(&x, &Listener::OnB);
    EXPECT_FALSE(e.HasListeners());
    e.Raise(3);
    EXPECT_TRUE(calls.empty());
}

TEST(Event, LambdasOneShotsAndChangesDuringRaise) {
    Event<> e;
    std::vector<std::string> calls;
    engine::EventToken late;
    engine::EventToken second;
    e.Add([&] {
        calls.push_back("first");
        late = e.Add([&] { calls.push_back("late"); });  // added during a raise: next raise
        e.Remove(second);                                // removed during a raise: not called now
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.AddOnce([&] { calls.push_back("once"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "once"}));

    calls.clear();
    e.Remove(late);
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));  // the one-shot is gone, `late` removed
}

TEST(Event, OneShotThatRaisesAgainRunsOnce) {
    Event<> e;
    int runs = 0;
    e.AddOnce([&] {
        ++runs;
        e.Raise();
    });
    e.Raise();
    EXPECT_EQ(runs, 1);
}

namespace {
struct Receiver : engine::Component {
    int hits = 0;
    void OnPing() { ++hits; }
};
}  // namespace

TEST(Event, HandlerOfDestroyedComponentIsSkipped) {
    testing_support::Harness h;
    Event<> e;
    auto* obj = engine::GameObject::Create("receiver");
    auto* r = obj->AddComponent<Receiver>();
    e.Add(r, &Receiver::OnPing);
    e.Raise();
    EXPECT_EQ(r->hits, 1);
    engine::DestroyImmediate(obj);
    EXPECT_FALSE(e.HasListeners());
    e.Raise();  // must not touch the freed component (ASan watches this)
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, SoleHandlerThatLeavesTheListWhileItRunsFinishesItsCall) {
    // The handler's state lives in its capture: were the handler freed while it runs, the last read
    // would touch freed memory (ASan watches this).
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<Event<int>>&, engine::EventToken)> leave;
    };
    const Case cases[] = {
        {"removed", [](auto& e, engine::EventToken t) { e->Remove(t); }},
        {"cleared", [](auto& e, engine::EventToken) { e->Clear(); }},
        {"event destroyed", [](auto& e, engine::EventToken) { e.reset(); }},
    };
    for (const Case& c : cases) {
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (nested ? ", in a nested raise" : ""));
            auto e = std::make_unique<Event<int>>();
            engine::EventToken token;
            std::vector<std::string> calls;
            token = e->Add([&, label = std::string(64, 'h')](int depth) {
                if (nested && depth == 0)
                    e->Raise(1);  // leaves in the inner raise; the outer one still runs it
                else
                    c.leave(e, token);
                calls.push_back(label.substr(0, 1) + std::to_string(depth));
            });
            e->Raise(0);
            EXPECT_EQ(calls,
                      nested ? (std::vector<std::string>{"h1", "h0"}) : (std::vector<std::string>{"h0"}));
            if (e) {
                EXPECT_FALSE(e->HasListeners());
                e->Raise(0);
                EXPECT_EQ(calls.size(), nested ? 2u : 1u);
            }
        }
    }
}
