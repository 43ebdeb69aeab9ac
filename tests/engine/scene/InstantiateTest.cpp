/*
 * Checks how object trees are cloned and which lookups see inactive objects, on small scenes built
 * by hand. Each test sets up a Harness first and then its objects. The cloning tests compare a
 * copy with its template through Part, which holds a plain value, and Rig, which holds references
 * and records what it saw in Awake. The lookup test puts one inactive and one active child under
 * the same root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "tests/engine/scene/Recorder.h"
#include "tests/support/Harness.h"

using engine::GameObject;
using engine::Vector3;
using engine::WeakRef;

namespace {
struct Part : engine::Component {
    int value = 0;
};
struct Rig : engine::Component {
    int speed = 1;
    WeakRef<Part> inside;              // points into the template's own tree
    WeakRef<GameObject> outside;       // points elsewhere
    std::vector<WeakRef<Part>> parts;  // references held in a container
    // Starts at -1, which differs from the speed set below, so a missed Awake shows up as a
    // mismatch.
    int awakeSpeed = -1;
    Vector3 awakePosition;
    void Awake() override {
        awakeSpeed = speed;
        awakePosition = transform().position();
    }
};
}  // namespace

TEST(Instantiate, ClonesTheTreeAndRepointsReferencesInsideIt) {
    testing_support::Harness h;
    auto* world = GameObject::Create("World");
    world->transform().SetLocalPosition({100.f, 0.f, 0.f});
    auto* elsewhere = GameObject::Create("elsewhere");

    auto* tmpl = GameObject::Create("Mark");
    // Deactivated before Rig is added, so the template itself is not awoken and the clone starts
    // inactive too.
    tmpl->SetActive(false);
    tmpl->SetLayer(8);
    auto* child = GameObject::Create("Star", tmpl);
    child->transform().SetLocalPosition({1.f, 2.f, 0.f});
    auto* part = child->AddComponent<Part>();
    part->value = 9;
    auto* rig = tmpl->AddComponent<Rig>();
    rig->speed = 4;
    rig->inside = part;
    rig->outside = elsewhere;
    rig->parts = {part, part};

    // The position is in world space: World stands at x = 100, so 110 becomes a local x of 110 -
    // 100 = 10, checked further down.
    GameObject* clone = engine::Instantiate(tmpl, world, Vector3{110.f, 20.f, 5.f});
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Mark(Clone)");
    EXPECT_EQ(clone->parent(), world);
    EXPECT_EQ(clone->layer(), 8);
    EXPECT_FALSE(clone->activeSelf());  // cloned as the template is
    // Awake of the cloned Rig runs here, on first activation, so awakeSpeed and awakePosition are
    // compared only after this call.
    clone->SetActive(true);

    auto* cloneRig = clone->GetComponent<Rig>();
    auto* clonePart = clone->FindChild("Star")->GetComponent<Part>();
    ASSERT_NE(cloneRig, nullptr);
    ASSERT_NE(clonePart, nullptr);
    EXPECT_NE(clonePart, part);
    EXPECT_EQ(clonePart->value, 9);
    EXPECT_EQ(cloneRig->speed, 4);
    EXPECT_EQ(cloneRig->inside.Get(), clonePart);
    EXPECT_EQ(cloneRig->parts[0].Get(), clonePart);
    EXPECT_EQ(cloneRig->parts[1].Get(), clonePart);
    EXPECT_EQ(cloneRig->outside.Get(), elsewhere);
    EXPECT_EQ(rig->inside.Get(), part);                               // the template is untouched
    EXPECT_EQ(cloneRig->awakeSpeed, 4);                               // Awake sees the copied fields ...
    EXPECT_EQ(cloneRig->awakePosition, (Vector3{110.f, 20.f, 5.f}));  // ... and the final position
    EXPECT_EQ(clone->transform().localPosition(), (Vector3{10.f, 20.f, 5.f}));

    // Destroying the clone leaves the template's references alone.
    engine::DestroyImmediate(clone);
    EXPECT_EQ(rig->inside.Get(), part);
}

TEST(Instantiate, ActiveCloneIsAwokenAndComponentCounterpartIsReturned) {
    std::vector<std::string> journal;  // outlives the harness, which tears the scene down
    testing_support::Harness h;
    auto* tmpl = GameObject::Create("T");
    auto* rec = tmpl->AddComponent<testing_support::Recorder>(&journal, "t");
    // Drops the calls made when the recorder was added to the template, leaving only those of the
    // copy.
    journal.clear();
    // Passing a component clones the object it sits on and returns the matching component. The
    // copy carries the journal pointer and the tag, hence entries starting with "t." again.
    auto* copy = engine::Instantiate(rec, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rec);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));

    // A template cloned under itself does not recurse.
    GameObject* inner = engine::Instantiate(tmpl, tmpl);
    EXPECT_EQ(inner->parent(), tmpl);
    EXPECT_EQ(inner->childCount(), 0u);
}

TEST(Objects, FindAndComponentLookups) {
    testing_support::Harness h;
    auto* root = GameObject::Create("root");
    auto* hidden = GameObject::Create("hidden", root);
    hidden->SetActive(false);
    hidden->AddComponent<Part>()->value = 1;
    GameObject::Create("shown", root)->AddComponent<Part>()->value = 2;

    // The child "hidden" was created first, yet its Part is skipped unless inactive objects are
    // asked for; with true, it is the first match.
    EXPECT_EQ(root->GetComponentInChildren<Part>()->value, 2);
    EXPECT_EQ(root->GetComponentInChildren<Part>(true)->value, 1);
    EXPECT_EQ(root->GetComponentsInChildren<Part>(true).size(), 2u);
    EXPECT_EQ(engine::FindObjectsOfType<Part>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Part>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("shown"), root->FindChild("shown"));
    // Find passes over inactive objects, while FindChild still reaches them from their parent.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(root->FindChild("hidden")->GetComponent<Part>()->value, 1);
    EXPECT_EQ(root->FindChild("nope/deeper"), nullptr);
}
