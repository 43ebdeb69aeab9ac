// Pictures: which group a tap finds, the tap path with its notifications, found marks, the win order and
// the lookups by key.

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/level/FoundManager.h"
#include "game/level/LevelHooks.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using engine::LogLevel;
using engine::Vector2;
using Type = PhotoshopHog::GroupType;

class HogWorldTest : public LevelFixture {
protected:
    // Two pictures connected the way the play screen connects them; notifications land in `calls`.
    void Connect() {
        // Both counts are read at the moment a notification arrives, not when the handlers are
        // connected. "marks 1/0" thus means that the first picture has its mark and the second
        // does not yet.
        auto marks = [this] {
            return " marks " + std::to_string(world->indexFound) + "/" + std::to_string(world2->indexFound);
        };
        for (game::HogWorld* w : {world, world2}) {
            const std::string tag = w == world ? "World" : "World2";
            // The tag and the helper are captured by value because the handlers are called long
            // after this function has returned.
            w->ItemPickedByNameEvent.Add([this, tag, marks](const std::string& id) {
                calls.push_back(tag + " name " + id + marks());
            });
            w->ItemPickedEvent.Add([this, tag, marks](game::HogGroup* g, Vector2) {
                calls.push_back(tag + " picked " + g->name() + marks());
            });
            w->MissedEvent.Add([this, tag](Vector2 canvas) {
                calls.push_back(tag + " missed " + std::to_string(int(canvas.x)) + "," +
                                std::to_string(int(canvas.y)));
            });
        }
        // The cross links are added after the recording handlers, and the order matters. The name
        // is written down first and the other picture picks its copy next, which is why the log
        // shows 1/0 for the name and 1/1 for the pick. Linked earlier, the name line would show
        // the other mark as well.
        world->ItemPickedByNameEvent.Add(world2, &game::HogWorld::PickDoubleItemByIDHandler);
        world2->ItemPickedByNameEvent.Add(world, &game::HogWorld::PickDoubleItemByIDHandler);
    }
    // A tap as the camera controller delivers it: pick, else a miss.
    void Tap(game::HogWorld* w, float x, float y) {
        // Either a pick or a miss is reported for a tap, not both, because the miss is sent only
        // when no item came back.
        if (!w->PickItemByPosition(Screen(x, y))) w->MissedTap(Screen(x, y));
    }
    std::vector<std::string> calls;
};

TEST_F(HogWorldTest, LaterGroupWinsAndAnElementOnTopIsAMiss) {
    // table < cup < saucer < napkin < spoon in drawing order; each overlaps the one before it.
    BuildLevel({{.name = "table", .type = Type::Element, .rect = {0.f, 0.f, 100.f, 100.f}},
                {.name = "cup", .rect = {10.f, 10.f, 20.f, 20.f}},
                {.name = "saucer", .rect = {20.f, 20.f, 20.f, 20.f}},
                {.name = "napkin", .type = Type::Element, .rect = {30.f, 30.f, 30.f, 30.f}},
                {.name = "spoon", .rect = {50.f, 50.f, 20.f, 20.f}}},
               false);
    // Groups holds the groups in drawing order, so 0 is the table and 3 is the napkin.
    world->Groups[0]->SetEnableCollision(true);  // scenery can take taps too
    world->Groups[3]->SetEnableCollision(true);
    for (auto* key : {"cup", "saucer", "spoon"}) world->EnableCollision(key);

    // (25, 25) lies in the table, the cup (10 to 30) and the saucer (20 to 40). The last one
    // drawn, the saucer, wins.
    EXPECT_EQ(world->GetItem(Screen(25.f, 25.f)), std::optional<std::string>("saucer"));
    EXPECT_EQ(world->GetItem(Screen(15.f, 15.f)), std::optional<std::string>("cup"));
    EXPECT_EQ(world->GetItem(Screen(5.f, 5.f)), std::optional<std::string>("table"));
    // (55, 55) is covered by the napkin (30 to 60) and by the spoon (50 to 70) drawn after it, so
    // scenery blocks what lies below it but not what lies above.
    EXPECT_EQ(world->GetItem(Screen(55.f, 55.f)), std::optional<std::string>("spoon"));
    EXPECT_EQ(world->GetItem(Screen(500.f, 5.f)), std::nullopt);

    // The napkin covers a corner of the saucer: a tap there finds the napkin, which is no item.
    EXPECT_EQ(world->GetItem(Screen(35.f, 35.f)), std::optional<std::string>("napkin"));
    // The search stops at the topmost group. It does not go on to the saucer beneath, which is why
    // the tap picks nothing and the saucer can still be tapped afterwards.
    EXPECT_EQ(world->PickItemByPosition(Screen(35.f, 35.f)), nullptr);
    EXPECT_EQ(world->PickItemByPosition(Screen(5.f, 5.f)), nullptr);
    EXPECT_TRUE(world->GetItem("saucer")->EnableCollision());
    int missed = 0;
    world->MissedEvent.Add([&](Vector2) { ++missed; });
    // PickItemByPosition() does not report the miss itself. The caller sends it, as Tap() does
    // above, and it leaves the found count alone.
    world->MissedTap(Screen(35.f, 35.f));
    EXPECT_EQ(missed, 1);
    EXPECT_EQ(world->indexFound, 0);
}

TEST_F(HogWorldTest, TapPicksBothCopiesAndNotifiesInOrder) {
    BuildLevel({{.name = "bee", .rect = {-100.f, -50.f, 40.f, 40.f}},
                {.name = "kite", .rect = {100.f, 0.f, 40.f, 40.f}}});
    EnableBoth("bee");
    EnableBoth("kite");
    // The difference: the kite is missing from the second picture, its copy hidden but tappable.
    world2->GetItem("kite")->Hide();
    // Hide() switches taps off, so they have to be switched on again after it. The place where the
    // kite is missing must still accept a tap.
    world2->EnableCollision("kite");
    Connect();

    Tap(world, -80.f, -30.f);
    // (120, 20) is the centre of the hidden kite, so this pick starts in the second picture and
    // runs the links the other way round.
    Tap(world2, 120.f, 20.f);
    Tap(world, -80.f, -30.f);  // picked already: both copies take no more taps
    Tap(world2, 120.f, 20.f);

    // Each picture marks its own copy before naming the item; the other picture picks its copy on the
    // name, before the pick is reported. Misses arrive at canvas positions (here: world positions).
    const std::vector<std::string> expected = {
        "World name bee marks 1/0",     "World picked bee marks 1/1", "World2 name kite marks 1/2",
        "World2 picked kite marks 2/2", "World missed -80,-30",       "World2 missed 120,20",
    };
    // The list has no "World2 name bee" line: a copy picked through the other picture's
    // notification is marked silently. If it announced itself, the two pictures would keep calling
    // each other.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(world->indexFound, 2);
    EXPECT_EQ(world2->indexFound, 2);
    for (game::HogWorld* w : {world, world2})
        for (auto* key : {"bee", "kite"}) EXPECT_FALSE(w->GetItem(key)->EnableCollision()) << key;
}

TEST_F(HogWorldTest, SixPicksLeaveFiveMarks) {
    std::vector<GroupDef> defs;
    // The items are 40 wide and start 50 apart, so the tap one unit in from the left edge falls in
    // exactly one of them.
    for (int i = 0; i < 6; ++i)
        defs.push_back({.name = "item" + std::to_string(i), .rect = {i * 50.f, 0.f, 40.f, 40.f}});
    BuildLevel(defs, false);
    for (const auto& s : defs) {
        world->EnableCollision(s.name);
        // The sixth pick still returns its group. The limit of five applies to the marks and the
        // count, not to picking.
        EXPECT_NE(world->PickItemByPosition(Screen(s.rect.x + 1.f, 1.f)), nullptr) << s.name;
    }
    EXPECT_EQ(world->indexFound, 5);
    int marks = 0;
    for (auto& m : world->FoundMarks) marks += m ? 1 : 0;
    EXPECT_EQ(marks, 5);
    EXPECT_EQ(world->FoundMarks[4]->layer(), world->gameObject()->layer());
    EXPECT_EQ(world->FoundMarks[4]->parent(), world->gameObject());
    // The mark sits at the item's centre: item0 starts at x = 0 and is 40 wide, which gives 20.
    EXPECT_FLOAT_EQ(world->FoundMarks[0]->transform().position().x, 20.f);  // the image layer's position
}

TEST_F(HogWorldTest, WinTurnsTheMarksGreenLeftToRightAnEighthOfASecondApart) {
    BuildLevel({{.name = "right", .rect = {300.f, 0.f, 40.f, 40.f}},
                {.name = "left", .rect = {-200.f, 0.f, 40.f, 40.f}},
                {.name = "middle", .rect = {100.f, 0.f, 40.f, 40.f}}},
               false);
    std::vector<std::pair<int, float>> sounds;
    // The hook records the number it is given together with the game time, so both the order and
    // the spacing of the sounds can be checked.
    game::LevelHooks::PlayItemSound = [&](int n) { sounds.emplace_back(n, engine::Time::GameTime()); };
    // Picked in the order right, left, middle, so the marks are out of order from left to right
    // until the win handler has run.
    for (auto* key : {"right", "left", "middle"}) world->PickItemByID(key);
    harness.Step();

    const float start = engine::Time::GameTime();
    // The handler sorts FoundMarks itself by x. The centres go from 320, -180, 120 in the order of
    // picking to -180, 120, 320, so code that holds an index from before the win would now get
    // another mark.
    world->BeforeWinHandler();
    const float x0 = world->FoundMarks[0]->transform().position().x;
    const float x1 = world->FoundMarks[1]->transform().position().x;
    const float x2 = world->FoundMarks[2]->transform().position().x;
    EXPECT_LT(x0, x1);
    EXPECT_LT(x1, x2);
    // Half of a mark's found time comes before the first step, and the marks share it as their
    // base.
    const float base = world->FoundMarks[0]->GetComponent<game::FoundManager>()->GetFoundTime() * 0.5f;
    EXPECT_GT(base, 0.f);
    for (int k = 0; k < 3; ++k) {
        auto* found = world->FoundMarks[static_cast<std::size_t>(k)]->GetComponent<game::FoundManager>();
        // The steps start at one, not zero: the delays are base + 0.125, base + 0.25 and base +
        // 0.375. The win number follows the sorted position and becomes the number of the sound.
        EXPECT_FLOAT_EQ(found->TimeDelay, base + 0.125f * (k + 1));
        EXPECT_EQ(found->ItemWinID(), k);
    }

    // Small steps keep the measured times close to the delays. A sound can start only on a frame,
    // hence the tolerance of one 1/120 s step plus a little for rounding.
    harness.StepSeconds(1.0, 1.0 / 120.0);
    ASSERT_EQ(sounds.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sounds[static_cast<std::size_t>(k)].first, k);
        EXPECT_NEAR(sounds[static_cast<std::size_t>(k)].second - start, base + 0.125f * (k + 1),
                    1.0 / 120.0 + 1e-4);
    }
    // Each mark now shows its green ring.
    harness.Step();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(world->FoundMarks[static_cast<std::size_t>(k)]->FindChild("Green")->activeSelf());
}

TEST_F(HogWorldTest, NearestGroupIgnoresHiddenAndUntappableGroupsAndPrefersTheLaterOne) {
    BuildLevel({{.name = "a", .rect = {-30.f, -10.f, 20.f, 20.f}},
                {.name = "b", .rect = {10.f, -10.f, 20.f, 20.f}},
                {.name = "hidden", .rect = {-10.f, -10.f, 20.f, 20.f}}},
               false);
    // The groups are there and visible, but taps are off after creation, so none of them qualifies
    // yet.
    EXPECT_EQ(world->GetNearestHogGroup(Screen(0.f, 0.f)), nullptr) << "no candidate at all";
    for (auto* key : {"a", "b", "hidden"}) world->EnableCollision(key);
    // Switched off directly instead of with Hide(), so its taps stay on and being inactive is what
    // excludes it. Its centre is the point asked about, so it would otherwise win at distance 0.
    world->GetItem("hidden")->gameObject()->SetActive(false);
    // The centres of "a" and "b" lie at x = -20 and x = 20, the same distance from the origin. The
    // later group wins the tie, just as it does for overlapping taps.
    EXPECT_EQ(world->GetNearestHogGroup(Screen(0.f, 0.f)), world->GetItem("b"))
        << "a tie goes to the later group";
    // There is no limit to the distance: the point is far above both groups. "a" wins with 5² +
    // 300² = 90025 against 45² + 300² = 92025 for "b".
    EXPECT_EQ(world->GetNearestHogGroup(Screen(-25.f, 300.f)), world->GetItem("a"));
}

TEST_F(HogWorldTest, VisibilityCountsTheViewportEdgeAsInside) {
    BuildLevel({{.name = "edge", .rect = {-20.f, -20.f, 40.f, 40.f}},
                {.name = "out", .rect = {200.f, -20.f, 40.f, 40.f}}},
               false);
    world->CameraWorld->rect = {0.f, 0.f, 0.5f, 1.f};  // the left half: 640 x 720 pixels, 640 units wide
    world->CameraWorld->transform().SetPosition(
        {-320.f, 0.f, -10.f});  // the item at x 0 lies on the right edge
    // The view is 640 units wide around x = -320, so it runs from -640 to 0. The centre of "edge"
    // is exactly at 0 and counts as seen, while "out" begins at 200.
    EXPECT_TRUE(world->IsVisibleObject("edge"));
    EXPECT_FALSE(world->IsVisibleObject("out"));
}

TEST_F(HogWorldTest, PairsModeOnlyReportsThePair) {
    BuildLevel({{.name = "sock", .rect = {0.f, 0.f, 20.f, 20.f}}}, false);
    world->PairsMode = true;
    world->EnableCollision("sock");
    int pairs = 0, others = 0;
    world->PairPickedEvent.Add([&](game::HogGroup*, Vector2) { ++pairs; });
    world->ItemPickedEvent.Add([&](game::HogGroup*, Vector2) { ++others; });
    world->ItemPickedByNameEvent.Add([&](const std::string&) { ++others; });
    // The group is returned, so the caller does not take the tap for a miss, although nothing is
    // marked or announced by name.
    EXPECT_EQ(world->PickItemByPosition(Screen(5.f, 5.f)), world->GetItem("sock"));
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(world->indexFound, 0);
    // The sock keeps its taps, unlike an item picked in the normal mode, so it can be tapped
    // again.
    EXPECT_TRUE(world->GetItem("sock")->EnableCollision());
}

TEST_F(HogWorldTest, PairMapLogsMissingAndThirdIdsAndAbsentKeysAreLoggedNotFollowed) {
    harness.BuildScene("Pairs", [&](engine::Scene&) {
        auto* root = engine::GameObject::Create("World");
        world = root->AddComponent<game::HogWorld>();
        // The flag and the groups are filled in inside the callback because the pair map is built
        // from them before BuildScene() returns. The errors checked right after it show that.
        world->Pairs = true;
        for (auto [key, id] : std::vector<std::pair<std::string, std::string>>{{"sock_l", "sock"},
                                                                               {"sock_r", "sock"},
                                                                               {"sock_x", "sock"},
                                                                               {"lone", ""},
                                                                               {"glove_l", "glove"}}) {
            auto* g = engine::GameObject::Create(key, root)->AddComponent<game::HogGroup>();
            g->Init(Type::Item, 1, 0, id);
            world->Groups.push_back(g);
        }
    });
    auto& log = harness.log();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Group ID is null <lone>"));
    // The message names the group that loses its place, not the newcomer: "sock_r" held the second
    // slot when "sock_x" arrived and took it over.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Group2 is not null <sock_r (HogGroup)>"));
    const auto& pairs = world->PairDictionary();
    // Five groups give two pairs. The three socks share one entry, the glove has its own, and
    // "lone" gets none because its id is empty.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs.at("sock").Group1->name(), "sock_l");
    EXPECT_EQ(pairs.at("sock").Group2->name(), "sock_x");
    // A half pair stays in the map with a null second group, so code that walks the pairs has to
    // test for it.
    EXPECT_EQ(pairs.at("glove").Group2, nullptr);

    log.Clear();
    // Five calls with an absent key leave four errors in all. None of them follows the missing
    // group, and GetItem() returns null, which its callers must expect.
    EXPECT_FALSE(world->HasItem("nope"));
    EXPECT_EQ(world->GetItem("nope"), nullptr);
    world->EnableCollision("nope");
    world->PickItemByID("nope");
    world->PickDoubleItemByIDHandler("nope");
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Item not found <nope>"));
    EXPECT_EQ(world->indexFound, 0);
}

}  // namespace
}  // namespace level_test
