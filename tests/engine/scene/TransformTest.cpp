/*
 * Checks world and local placement through scaled and rotated parents, and that both setting a
 * world position and changing parents convert back to local values.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "tests/support/Harness.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Rotation by sine and cosine leaves rounding errors, hence the tolerance.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, WorldPositionThroughScaledAndRotatedParents) {
    testing_support::Harness h;
    auto* p = GameObject::Create("p");
    p->transform().SetLocalPosition({10.f, 0.f, 1.f});
    p->transform().SetLocalScale({2.f, 2.f, 1.f});
    p->transform().SetLocalRotationZ(90.f);
    auto* c = GameObject::Create("c", p);
    c->transform().SetLocalPosition({1.f, 0.f, 0.5f});
    // The local offset (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // (10, 0), giving (10, 2); z is 0.5 + 1 = 1.5.
    ExpectNear(c->transform().position(), {10.f, 2.f, 1.5f});
    ExpectNear(c->transform().InverseTransformPoint(c->transform().position()), {0.f, 0.f, 0.f});

    c->transform().SetPosition({0.f, 0.f, 0.f});
    ExpectNear(c->transform().position(), {0.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(c->transform().lossyScale().x, 2.f);

    // Re-parenting keeps the world placement by default.
    auto* q = GameObject::Create("q");
    q->transform().SetLocalPosition({-5.f, 3.f, 0.f});
    c->SetParent(q);
    ExpectNear(c->transform().position(), {0.f, 0.f, 0.f});
    // World origin minus the position of q: 0 - (-5) = 5 and 0 - 3 = -3.
    ExpectNear(c->transform().localPosition(), {5.f, -3.f, 0.f});
    EXPECT_FLOAT_EQ(c->transform().lossyScale().x, 2.f);
    c->SetParent(nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    ExpectNear(c->transform().position(), {0.f, 0.f, 0.f});
}
