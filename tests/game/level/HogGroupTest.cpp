// Item groups: the hit test (edges, box and mask, the clamped last row and column), tap state, the pick
// animation, highlighting and the logged failures.

#include <limits>

#include "engine/anim/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/level/HogPickAnimation.h"
#include "game/level/SpriteOutliner.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using engine::LogLevel;
using engine::Vector2;
using Layer = PhotoshopHog::LayerType;

class HogGroupTest : public LevelFixture {};

TEST_F(HogGroupTest, RectangleLeftAndBottomEdgesAreInsideRightAndTopAreNot) {
    BuildLevel({{.name = "box", .rect = {10.f, 20.f, 4.f, 3.f}}}, false);
    // Without this every Check() would be false and the cases that expect a miss would prove
    // nothing.
    world->EnableCollision("box");
    game::HogGroup* g = world->GetItem("box");
    struct Case {
        Vector2 p;
        bool hit;
    };
    // The rectangle spans x from 10 up to but not including 14, and y from 20 up to but not
    // including 23. Two rectangles that share an edge therefore do not both claim a point on it.
    for (const Case c : {Case{{10.f, 20.f}, true}, Case{{13.99f, 22.99f}, true}, Case{{14.f, 21.f}, false},
                         Case{{11.f, 23.f}, false}, Case{{9.99f, 21.f}, false}, Case{{11.f, 19.99f}, false}})
        EXPECT_EQ(g->Check(c.p), c.hit) << c.p.x << ", " << c.p.y;
}

TEST_F(HogGroupTest, BoxHitsEverywhereWhilePixelReadsTheMaskWithRowZeroAtTheBottom) {
    // Drawn top row first: only the lower-left cell is set.
    const std::vector<std::string> rows = {"...", "...", "#.."};
    // Both groups get the same drawing, so a difference in the results can come only from the
    // collision type.
    BuildLevel({{.name = "box", .rect = {0.f, 0.f, 3.f, 3.f}, .rows = rows},
                {.name = "pixel",
                 .rect = {100.f, 0.f, 3.f, 3.f},
                 .collision = PhotoshopHog::CollisionType::Pixel,
                 .rows = rows}},
               false);
    world->EnableCollision("box");
    world->EnableCollision("pixel");
    // This point falls in the top-right cell, which is empty in the drawing. A box ignores the
    // mask and hits all the same.
    EXPECT_TRUE(world->GetItem("box")->Check({2.5f, 2.5f}));
    game::HogGroup* pixel = world->GetItem("pixel");
    // The point is taken relative to the rectangle: (100.5 - 100, 0.5 - 0) lies in cell (0, 0).
    EXPECT_TRUE(pixel->Check({100.5f, 0.5f}));   // column 0, row 0: the bottom-left cell
    EXPECT_FALSE(pixel->Check({100.5f, 2.5f}));  // top-left
    EXPECT_FALSE(pixel->Check({101.5f, 0.5f}));
    // The mask is stored as one run of 3 x 3 = 9 cells starting at the bottom-left, so the single
    // "#" from the last drawn line is at index 0.
    EXPECT_EQ(pixel->HitData().Length(), 9);
    EXPECT_TRUE(pixel->HitData()[0]);
}

TEST_F(HogGroupTest, PointPastTheLastRowOrColumnReadsTheLastOneAndSaysSo) {
    // The rectangle is one unit taller and wider than its 2 x 2 mask.
    BuildLevel({{.name = "edge",
                 .rect = {0.f, 0.f, 3.f, 3.f},
                 .collision = PhotoshopHog::CollisionType::Pixel,
                 .rows = {".#", ".."}}},
               false);
    world->EnableCollision("edge");
    game::HogGroup* g = world->GetItem("edge");
    // Whatever was logged while the level was built is dropped, so the messages checked below come
    // from the two hit tests.
    harness.log().Clear();
    // Column 1, row 2 is still inside the rectangle but past the mask, so row 1 is read. That is
    // the top line of the drawing, ".#", whose column 1 is set.
    EXPECT_TRUE(g->Check({1.5f, 2.5f}));  // row 2 -> row 1
    EXPECT_TRUE(harness.log().Contains(LogLevel::Warning, "2 out of range edge"));
    // The same set cell is reached from the side, with column 2 read as 1. The text is the same as
    // for a row, and only the level differs: a warning for the row, an info line for the column.
    EXPECT_TRUE(g->Check({2.5f, 1.5f}));  // column 2 -> column 1
    EXPECT_TRUE(harness.log().Contains(LogLevel::Info, "2 out of range edge"));
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
}

TEST_F(HogGroupTest, TapStateDecidesWhetherAGroupHits) {
    BuildLevel({{.name = "cup", .rect = {0.f, 0.f, 2.f, 2.f}}}, false);
    game::HogGroup* g = world->GetItem("cup");
    EXPECT_FALSE(g->Check({1.f, 1.f})) << "taps are off after creation";

    g->SetEnableCollision(true);
    // Hide() has to come after taps are switched on, or the next check would pass merely because
    // they were off from the start.
    g->Hide();
    EXPECT_FALSE(g->EnableCollision()) << "Hide switches taps off";
    g->SetEnableCollision(true);
    EXPECT_TRUE(g->Check({1.f, 1.f})) << "a hidden group with taps on still hits";
    float distance = 0.f;
    // Taps are on at this point, so being hidden is what rules the group out. The distance is set
    // to the largest float, so a search for the smallest one cannot settle on it.
    EXPECT_FALSE(g->GetSquareDistance({1.f, 1.f}, distance));
    EXPECT_EQ(distance, std::numeric_limits<float>::max());

    g->Show();
    EXPECT_TRUE(g->gameObject()->activeSelf());
    // Whoever shows a group again has to switch its taps on as well.
    EXPECT_FALSE(g->Check({1.f, 1.f})) << "Show leaves the group untappable";
    g->SetEnableCollision(true);
    EXPECT_TRUE(g->GetSquareDistance({4.f, 5.f}, distance));
    // Measured from the group's centre (1, 1), not from its nearest edge: (4 - 1)² + (5 - 1)² =
    // 25, while the corner at (2, 2) would give 13.
    EXPECT_FLOAT_EQ(distance, 9.f + 16.f);
}

TEST_F(HogGroupTest, PickHidesTheOtherLayersAndPlaysTheImageClipToItsEnd) {
    BuildLevel({{.name = "lamp",
                 .rect = {0.f, 0.f, 2.f, 2.f},
                 .layers = {Layer::Image, Layer::Shadow, Layer::Cover, Layer::Mask}},
                {.name = "plain", .rect = {10.f, 0.f, 2.f, 2.f}}},
               false);
    game::HogGroup* lamp = world->GetItem("lamp");
    lamp->SetEnableCollision(true);
    int picked = 0;
    lamp->PlayPickedEvent.Add([&] { ++picked; });
    lamp->PlayPickAnimation();

    // No frame has been stepped yet, so the event, the loss of taps and the hiding of the other
    // layers all happen inside PlayPickAnimation() itself.
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(lamp->EnableCollision());
    for (auto type : {Layer::Shadow, Layer::Cover, Layer::Mask})
        EXPECT_FALSE(lamp->GetLayer(type)->activeSelf());
    engine::GameObject* image = lamp->GetLayer(Layer::Image);
    EXPECT_TRUE(image->activeSelf());
    // The image is at z = 60 as soon as the pick starts.
    EXPECT_FLOAT_EQ(image->transform().position().z, 60.f);
    auto* anim = image->GetComponent<game::HogPickAnimation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->AnimationPlayer(), nullptr);
    EXPECT_TRUE(anim->AnimationPlayer()->IsPlaying("anim"));
    // A layer that is switched off straight away carries the pick component too, not just the
    // image.
    EXPECT_NE(lamp->GetLayer(Layer::Shadow)->GetComponent<game::HogPickAnimation>(), nullptr);

    // A full second lets the clip run out. The image layer alone is then switched off, while the
    // group's own object stays active.
    harness.StepSeconds(1.0);
    EXPECT_FALSE(image->activeSelf()) << "the image disappears once its clip has ended";
    EXPECT_TRUE(lamp->gameObject()->activeSelf());

    game::HogGroup* plain = world->GetItem("plain");
    plain->PlayPickAnimation();
    EXPECT_TRUE(plain->GetLayer(Layer::Image)->activeSelf());
    // Exactly one component on the image, so a pick does not stack several of them on the same
    // layer.
    EXPECT_EQ(plain->GetLayer(Layer::Image)->GetComponents<game::HogPickAnimation>().size(), 1u);
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
}

TEST_F(HogGroupTest, HighlightLaysAnOutlinedCopyWithTheRegistryMaterial) {
    BuildLevel({{.name = "vase", .rect = {0.f, 0.f, 2.f, 2.f}}}, false);
    game::HogGroup* g = world->GetItem("vase");
    g->HighlightItem();
    engine::GameObject* copy = g->HighlightObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), g->GetLayer(Layer::Image));
    // The copy is a child of the image layer, so it moves with the image. The small local z keeps
    // the two from lying at exactly the same depth.
    EXPECT_FLOAT_EQ(copy->transform().localPosition().z, 0.001f);
    EXPECT_NE(copy->GetComponent<game::SpriteOutliner>(), nullptr);
    auto* renderer = copy->GetComponent<engine::SpriteRenderer>();
    // Compared before a frame has run, when the copy still shares the registry's material. The
    // outline values are read from HighlighMaterial() after the step.
    EXPECT_EQ(renderer->sharedMaterial(), registry->HighlightMat);

    harness.Step();
    engine::Material* mat = g->HighlighMaterial();
    ASSERT_NE(mat, nullptr);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Size"), 1.08f);
    const engine::Vector4 uv = mat->GetVector("_SpriteUVs");
    // The sprite fills its whole texture here, hence the full 0 to 1 range. The outliner test
    // below covers a sprite that fills part of one.
    EXPECT_EQ(uv, engine::Vector4(0.f, 0.f, 1.f, 1.f));

    g->ClearHighlight();
    // A frame is run before looking at the children, so that the removal of the copy has taken
    // effect.
    harness.Step();
    EXPECT_EQ(g->HighlightObject(), nullptr);
    EXPECT_EQ(g->GetLayer(Layer::Image)->childCount(), 0u);
}

TEST_F(HogGroupTest, OutlinerShiftsThePivotByTheOutlineSizeAndFollowsFlips) {
    // An 8 x 4 sprite anchored at its lower-left corner, 2 pixels per unit, in the left half of a 16 x 8
    // texture; outline size 1.5.
    auto texture = std::make_shared<engine::Texture>(16, 8, engine::Color::White());
    auto cornered =
        engine::Sprite::Create(texture, engine::Rect(0.f, 0.f, 8.f, 4.f), {0.f, 0.f}, 2.f, "corner");
    engine::SpriteRenderer* renderer = nullptr;
    game::SpriteOutliner* outliner = nullptr;
    harness.BuildScene("Outline", [&](engine::Scene&) {
        auto* go = engine::GameObject::Create("copy");
        renderer = go->AddComponent<engine::SpriteRenderer>(cornered);
        // The size goes into the renderer's own material before the outliner is added, because the
        // correction is worked out from it.
        renderer->material().SetFloat("_Size", 1.5f);
        outliner = go->AddComponent<game::SpriteOutliner>();
    });
    struct Case {
        bool flipX, flipY;
        engine::Vector4 correction;  // (s - 1) * (pivot - half size) / ppu, sign turned by a flip
    };
    // The sprite stays the same throughout and only the flips change. With this flag left on, a
    // flip alone would not bring a new correction.
    outliner->UpdateOnlyOnSpriteChange = false;
    // Without flips: x = (1.5 - 1) * (0 - 4) / 2 = -1 and y = (1.5 - 1) * (0 - 2) / 2 = -0.5,
    // where 4 and 2 are half the sprite's size in pixels. A flip turns the sign of its own axis
    // and leaves the other alone.
    for (const Case c :
         {Case{false, false, {-1.f, -0.5f, 0.f, 0.f}}, Case{true, false, {1.f, -0.5f, 0.f, 0.f}},
          Case{false, true, {-1.f, 0.5f, 0.f, 0.f}}}) {
        renderer->flipX = c.flipX;
        renderer->flipY = c.flipY;
        harness.Step();
        EXPECT_EQ(renderer->material().GetVector("_PivotCorrection"), c.correction) << c.flipX << c.flipY;
    }
    // The 8 x 4 sprite covers half of the 16 x 8 texture in both directions, so its range ends at
    // 8 / 16 = 0.5 and 4 / 8 = 0.5.
    EXPECT_EQ(renderer->material().GetVector("_SpriteUVs"), engine::Vector4(0.f, 0.f, 0.5f, 0.5f));
}

TEST_F(HogGroupTest, FailuresAreLoggedWithTheirTexts) {
    BuildLevel({{.name = "bare", .rect = {0.f, 0.f, 2.f, 2.f}, .layers = {}},
                {.name = "rock",
                 .type = PhotoshopHog::GroupType::Element,
                 .rect = {5.f, 0.f, 2.f, 2.f},
                 .layers = {}},
                {.name = "hat", .rect = {9.f, 0.f, 2.f, 2.f}}},
               false);
    auto& log = harness.log();
    // The same lack is graded by type: an error for "bare", which keeps the default type, and a
    // warning for "rock", which is an Element.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bare no layer Image"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "rock no layer Image"));
    // Position() is taken from the image layer. Without one it gives the zero vector instead of
    // following a null pointer.
    EXPECT_EQ(world->GetItem("bare")->Position(), engine::Vector3());

    // Cleared because "bare no layer Image" is already in the log. Otherwise the check after
    // Validate() would pass on the old message.
    log.Clear();
    game::HogGroup* hat = world->GetItem("hat");
    engine::GameObject* image = hat->GetLayer(Layer::Image);
    // A second layer of a type already present is refused and the first one stays registered, so
    // pointers to it remain good.
    hat->AddLayer(Layer::Image, hat->gameObject(), "hat");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplicate layer in hat"));
    EXPECT_EQ(hat->GetLayer(Layer::Image), image);

    world->GetItem("bare")->Validate();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bare no layer Image"));
    hat->ClearHighlight();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No highlight: hat"));
    hat->HighlightItem();
    hat->HighlightItem();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Already highlighted hat"));
    // The second HighlightItem() logs and leaves things as they are, so there is one copy under
    // the image and not two.
    EXPECT_EQ(image->childCount(), 1u);
}

}  // namespace
}  // namespace level_test
