// Materials: property ids, a renderer's own copy, cloning; sprite atlases from JSON.

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using namespace engine;

// Two renderers start with one shared material. Asking a renderer for material() gives it a copy
// of its own to change, while activeMaterial() returns whichever it currently draws with: the copy
// if there is one, otherwise the shared material.
TEST(Material, PropertiesByIdAndOwnCopies) {
    testing_support::Harness h;
    const int size = Material::PropertyToID("_Size");
    EXPECT_EQ(size, Material::PropertyToID("_Size"));
    EXPECT_NE(size, Material::PropertyToID("_SpriteUVs"));
    EXPECT_EQ(Material::PropertyName(size), "_Size");

    auto shared = std::make_shared<Material>("Outline");
    shared->SetFloat(size, 1.2f);
    SpriteRenderer *a = nullptr, *b = nullptr;
    GameObject* objA = nullptr;
    h.BuildScene("m", [&](Scene& s) {
        objA = s.CreateRoot("a");
        a = objA->AddComponent<SpriteRenderer>();
        b = s.CreateRoot("b")->AddComponent<SpriteRenderer>();
    });
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // From here `a` has its own copy, so the 3 must not show up in `shared` or in `b`, which both
    // keep 1.2.
    a->material().SetFloat(size, 3.f);
    a->material().SetVector("_SpriteUVs", {0.f, 0.f, 0.5f, 1.f});
    EXPECT_FLOAT_EQ(a->activeMaterial()->GetFloat(size), 3.f);
    EXPECT_FLOAT_EQ(b->activeMaterial()->GetFloat(size), 1.2f);
    EXPECT_FLOAT_EQ(shared->GetFloat(size), 1.2f);
    EXPECT_EQ(a->activeMaterial()->GetVector("_SpriteUVs"), (Vector4{0.f, 0.f, 0.5f, 1.f}));
    // Reading a property that was not set yields zero.
    EXPECT_FLOAT_EQ(a->activeMaterial()->GetFloat("_Unset"), 0.f);

    // A clone gets its own copy of the renderer's own material.
    GameObject* clone = Instantiate(objA);
    auto* ca = clone->GetComponent<SpriteRenderer>();
    ca->material().SetFloat(size, 7.f);
    // Had the clone taken over the same copy, its 7 would have overwritten the 3 here. The shared
    // material, by contrast, is still the same object for both.
    EXPECT_FLOAT_EQ(a->activeMaterial()->GetFloat(size), 3.f);
    EXPECT_EQ(ca->sharedMaterial(), shared);
}

// A broken entry costs just that sprite: it is logged and left out, and the atlas still loads with
// the rest. An atlas that cannot be read or parsed at all comes back as null.
TEST(SpriteAtlas, ReadsSpritesAndReportsBrokenEntries) {
    testing_support::Harness h;
    auto tex = std::make_shared<Texture>(64, 32);
    // Against the 64x32 texture, "a" fits, "b" has no height, and "c" ends at 40 + 32 = 72, past
    // the right edge. The last entry has no name, so its error identifies it by its zero-based
    // index, 3.
    const std::string json = R"({ "pixelsPerUnit": 10, "sprites": [
        { "name": "a", "x": 0, "y": 0, "width": 32, "height": 32, "pivotX": 0, "pivotY": 0 },
        { "name": "b", "x": 32, "y": 0, "width": 32 },
        { "name": "c", "x": 40, "y": 0, "width": 32, "height": 32 },
        { "x": 0, "y": 0, "width": 1, "height": 1 } ] })";
    auto atlas = SpriteAtlas::FromJson(json, tex, "ui.json");
    ASSERT_TRUE(atlas);
    auto a = atlas->GetSprite("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(a->pivot(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(a->pixelsPerUnit(), 10.f);
    EXPECT_TRUE(a->packed());
    EXPECT_FALSE(atlas->Has("b"));
    EXPECT_FALSE(atlas->Has("c"));
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "field 'height' missing"));
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "<c>: rectangle lies outside the texture"));
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "sprite 3: field 'name' missing"));
    // Asking for an unknown sprite returns null and logs an error with the requested name.
    EXPECT_FALSE(atlas->GetSprite("zzz"));
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "<zzz>"));
    EXPECT_FALSE(SpriteAtlas::FromJson("{ not json", tex, "bad.json"));
    EXPECT_FALSE(SpriteAtlas::Load("/nonexistent/atlas.json"));
}
