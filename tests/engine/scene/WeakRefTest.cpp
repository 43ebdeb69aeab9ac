/*
 * Checks that a WeakRef reads as null once its target is destroyed, whether the destruction is
 * deferred or immediate. Holder follows its references from Update, so stepping frames exercises
 * them as game code would, and Manager does the same for a static reference.
 */
#include <gtest/gtest.h>

#include "engine/core/WeakRef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using engine::GameObject;
using engine::WeakRef;

namespace {
struct Target : engine::Component {
    int value = 5;
};
struct Holder : engine::Component {
    WeakRef<Target> target;
    WeakRef<GameObject> object;
    int seen = 0;
    void Update() override {
        if (target) seen += target->value;
    }
};
// A manager with a static instance, set at creation and cleared at destruction.
struct Manager : engine::Component {
    static inline WeakRef<Manager> Instance;
    void Awake() override { Instance = this; }
};
}  // namespace

TEST(WeakRef, ReadsNullOnceTheTargetIsDestroyedAndNeverDangles) {
    testing_support::Harness h;
    auto* a = GameObject::Create("a");
    auto* t = a->AddComponent<Target>();
    auto* holder = GameObject::Create("holder")->AddComponent<Holder>();
    holder->target = t;
    holder->object = a;
    h.Step(1);
    EXPECT_EQ(holder->seen, 5);

    engine::Destroy(a);
    EXPECT_TRUE(holder->target);  // deferred: still there in this frame
    h.Step(1);
    EXPECT_FALSE(holder->target);
    EXPECT_FALSE(holder->object);
    EXPECT_EQ(holder->target.Get(), nullptr);
    h.Step(3);  // Update keeps running without touching freed memory (ASan watches this)
    // 5 from the first frame and 5 from the frame in which the destruction was still pending; the
    // three later frames add nothing.
    EXPECT_EQ(holder->seen, 10);

    auto* b = GameObject::Create("b");
    holder->target = b->AddComponent<Target>();
    // Destroys the component alone; its object b stays alive and can still be asked for it.
    engine::DestroyImmediate(b->GetComponent<Target>());
    EXPECT_FALSE(holder->target);
    EXPECT_NE(b->GetComponent<Target>(), t);
}

TEST(WeakRef, ALaterInstanceTakesOverFromADestroyedOne) {
    testing_support::Harness h;
    auto* first = GameObject::Create("m1");
    first->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance.Get(), first->GetComponent<Manager>());
    engine::DestroyImmediate(first);
    EXPECT_FALSE(Manager::Instance);
    auto* second = GameObject::Create("m2");
    second->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance.Get(), second->GetComponent<Manager>());
    // The static reference outlives the test, so it is emptied here by hand.
    Manager::Instance.Reset();
}
