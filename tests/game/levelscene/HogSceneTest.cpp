/*
 * Builds small levels in memory, each a pair of pictures holding the same groups, and checks what
 * HogScene makes of them: which items become differences, which picture shows each, what else is
 * on show, which taps count and what is logged. SetLevel puts the level's options and the player's
 * progress into global state, MakeLevel builds the scene, and Generate reads all of it, so the
 * options have to be in place before Generate runs. Session owns the harness and clears that
 * global state when it ends, which keeps one level from leaking into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/common/GameOptions.h"
#include "game/level/HogGroup.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/SubtractiveRandom.h"
#include "game/profile/Profile.h"
#include "tests/support/Harness.h"

using engine::GameObject;
using engine::LogLevel;
using game::GameOptions;
using game::HogGroup;
using game::HogScene;
using game::HogWorld;
using game::LevelBaseConfig;
using game::PhotoshopHog;

namespace {

// The key serves as object name, group key and image name alike. With item false the group becomes
// scenery, which has no hit area and must not be drawn as a difference.
struct GroupSpec {
    std::string key;
    bool item = true;
};

// Items named item0, item1, ... with a scenery group every fourth place.
std::vector<GroupSpec> Items(int count, bool withScenery = true) {
    std::vector<GroupSpec> out;
    for (int i = 0; i < count; ++i) {
        // The scenery goes in ahead of the item of the same number, so Items(20) gives 25 groups,
        // and a group's position in the list is not its item number.
        if (withScenery && i % 4 == 0) out.push_back({"scenery" + std::to_string(i), false});
        out.push_back({"item" + std::to_string(i), true});
    }
    return out;
}

// Both pictures are made from the same list, so a group and its twin share key, position in Groups
// and hit box. The tests rely on this when they look up the other copy of a difference.
HogWorld* MakePicture(const std::string& name, int layer, const std::vector<GroupSpec>& groups) {
    auto* root = GameObject::Create(name);
    root->SetLayer(layer);
    auto* world = root->AddComponent<HogWorld>();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto* obj = GameObject::Create(groups[i].key, root);
        auto* image = GameObject::Create("image", obj);
        auto* group = obj->AddComponent<HogGroup>();
        group->Init(groups[i].item ? PhotoshopHog::GroupType::Item : PhotoshopHog::GroupType::Element, 1, 0,
                    groups[i].key);
        group->AddLayer(PhotoshopHog::LayerType::Image, image, groups[i].key);
        // Boxes are 50 wide and start 100 apart, so they do not overlap and a tap at the centre of
        // one box can hit that group only.
        if (groups[i].item)
            group->SetHitData(PhotoshopHog::CollisionType::Box, game::BitArrayN(0), 0,
                              engine::Rect(static_cast<float>(i) * 100.f, 0.f, 50.f, 50.f));
        world->Groups.emplace_back(group);
    }
    return world;
}

// A level scene with two pictures of the same groups, built like a loaded location scene.
HogScene* MakeLevel(testing_support::Harness& h, const std::vector<GroupSpec>& groups, bool pairs = false) {
    // Filled in by the callback, so it is still null until BuildScene has run it.
    HogScene* scene = nullptr;
    h.BuildScene("level", [&](engine::Scene&) {
        HogWorld* w1 = MakePicture("World", 0, groups);
        HogWorld* w2 = MakePicture("World2", 8, groups);
        scene = GameObject::Create("HogScene")->AddComponent<HogScene>();
        scene->World = w1;
        scene->World2 = w2;
        scene->Pairs = pairs;
    });
    return scene;
}

void SetLevel(int index, LevelBaseConfig config, int completed) {
    // The name given here comes back in the error texts, as in "Level 1 <test_level>", so the
    // expected messages below change with it.
    GameOptions::Set(index, std::move(config), "test_level");
    // The number of completed levels is separate from the index of the level played; it decides
    // how many extra items are on show.
    game::Profile::Data().Level = completed;
}

std::vector<std::string> DifferenceKeys(const HogScene& s) {
    std::vector<std::string> keys;
    // A collected entry stays in the list as an empty slot, so the slots have to be tested before
    // use and the result can be shorter than UIItems().
    for (const auto& e : s.UIItems())
        if (e) keys.push_back(e->ID);
    return keys;
}

int ShownItems(const HogWorld& w) {
    int n = 0;
    for (const auto& g : w.Groups)
        if (g->GroupType() == PhotoshopHog::GroupType::Item && g->gameObject()->activeInHierarchy()) ++n;
    return n;
}

// One engine session per level played; the profile and launch options go with it.
struct Session {
    testing_support::Harness h;
    // The body runs before the member h is destroyed, so the profile and the options are let go
    // while the harness still exists.
    ~Session() {
        game::Profile::Release();
        GameOptions::Reset();
    }
};

}  // namespace

TEST(HogScene, TheSeedDecidesTheDifferencesAndLevelIndexZeroSeedsWithZero) {
    Session session;
    auto& h = session.h;
    // Puts the shared random source in a known state. It is set to another state further down to
    // show that the draw does not depend on it.
    engine::Random::InitState(1);
    SetLevel(0, LevelBaseConfig{}, 9);
    HogScene* s = MakeLevel(h, Items(20));
    s->Generate();
    EXPECT_EQ(s->LastSeed(), 0);
    EXPECT_EQ(s->TotalItems(), 5);

    // The same draw by hand: candidates in group order, five draws, the list in play reversed.
    std::vector<std::string> candidates;
    for (int i = 0; i < 20; ++i) candidates.push_back("item" + std::to_string(i));
    // Seeded with 0, the level's index, because the options carry no seed of their own.
    game::SubtractiveRandom generator(0);
    std::vector<std::string> drawn;
    for (int k = 0; k < 5; ++k) {
        // Drawing without putting back: the range shrinks from 20 to 16 over the five draws. The
        // name is copied before the erase, since erasing shifts the later candidates down by one.
        const int j = generator.Draw(static_cast<int>(candidates.size()));
        drawn.push_back(candidates[static_cast<std::size_t>(j)]);
        candidates.erase(candidates.begin() + j);
    }
    std::reverse(drawn.begin(), drawn.end());
    EXPECT_EQ(DifferenceKeys(*s), drawn);

    // Another play of the same level: same differences, whatever the shared random source says.
    engine::Random::InitState(999);
    // Generate runs again on the same scene without a rebuild, so it also has to replace the five
    // entries of the first run rather than add to them.
    s->Generate();
    EXPECT_EQ(DifferenceKeys(*s), drawn);

    LevelBaseConfig seeded;
    // A custom seed takes the place of the level index, so level 0 is now seeded with 7 and draws
    // other items.
    seeded.CustomSeed = 7;
    SetLevel(0, seeded, 9);
    s->Generate();
    EXPECT_EQ(s->LastSeed(), 7);
    EXPECT_NE(DifferenceKeys(*s), drawn);
}

TEST(HogScene, ItemsOnShowDependOnCompletedLevels) {
    struct Case {
        int completed;
        int extras;  // items on show in both pictures besides the differences; -1: all of them
    };
    // Progress on the left, extras on the right: 3 completed levels give 5 extras, 8 give 12, and
    // from 8 to 9 the rule changes from a number to everything.
    const Case cases[] = {{0, 0}, {3, 5}, {7, 10}, {8, 12}, {9, -1}};
    for (const auto& c : cases) {
        // Declared inside the loop so that each case starts with a new harness and ends with the
        // profile and options cleared.
        Session local;
        SetLevel(2, LevelBaseConfig{}, c.completed);
        HogScene* s = MakeLevel(local.h, Items(24));
        s->Generate();
        int inWorld = 0, inWorld2 = 0;
        // WorldIndex names the picture that shows the difference: 0 is World, otherwise World2.
        for (const auto& e : s->UIItems()) (e->WorldIndex == 0 ? inWorld : inWorld2)++;
        ASSERT_EQ(inWorld + inWorld2, 5);
        if (c.extras >= 0) {
            // The same extras appear in both pictures, while a difference counts in one. With 2 of
            // the 5 differences in World and 5 extras, World shows 7 items and World2 shows 8.
            EXPECT_EQ(ShownItems(*s->World), inWorld + c.extras) << "L = " << c.completed;
            EXPECT_EQ(ShownItems(*s->World2), inWorld2 + c.extras) << "L = " << c.completed;
        } else {
            // With everything on show a picture lacks only the differences that belong to the
            // other one: if World2 has 3 of them, World shows 24 - 3 = 21.
            EXPECT_EQ(ShownItems(*s->World), 24 - inWorld2) << "L = " << c.completed;
            EXPECT_EQ(ShownItems(*s->World2), 24 - inWorld) << "L = " << c.completed;
        }
    }
}

TEST(HogScene, ADifferenceIsShownInOnePictureAndTappableInBoth) {
    Session session;
    auto& h = session.h;
    SetLevel(1, LevelBaseConfig{}, 0);
    HogScene* s = MakeLevel(h, Items(12));
    s->Generate();
    ASSERT_EQ(s->UIItems().size(), 5u);
    for (const auto& e : s->UIItems()) {
        HogGroup* shown = (e->WorldIndex == 0 ? s->World : s->World2)->GetItem(e->ID);
        HogGroup* missing = (e->WorldIndex == 0 ? s->World2 : s->World)->GetItem(e->ID);
        EXPECT_TRUE(shown->gameObject()->activeSelf());
        EXPECT_FALSE(missing->gameObject()->activeSelf());
        // The hidden copy still reports its rectangle, and its twin has the same one, so a single
        // point tests both.
        const engine::Vector2 inside = missing->WorldRect().center();
        EXPECT_TRUE(shown->Check(inside));
        EXPECT_TRUE(missing->Check(inside)) << "the missing copy still takes the tap";
        EXPECT_EQ(e->World.Get(), s->World.Get());
        EXPECT_EQ(e->World2.Get(), s->World2.Get());
    }
    // Items that are not differences take no taps.
    int tappable = 0;
    // Counts the groups of one picture only. It still reaches 5, because the copies hidden in this
    // picture keep their collision on as well.
    for (const auto& g : s->World->Groups) tappable += g->EnableCollision() ? 1 : 0;
    EXPECT_EQ(tappable, 5);
}

TEST(HogScene, CollectingEmptiesTheEntryOnceAndTheTotalStays) {
    Session session;
    auto& h = session.h;
    SetLevel(1, LevelBaseConfig{}, 0);
    HogScene* s = MakeLevel(h, Items(10));
    s->Generate();
    // A copy of the key, since collecting empties the entry it comes from and the key is needed
    // for the second call.
    const std::string key = s->UIItems().front()->ID;
    EXPECT_EQ(s->CollectUIItem(key), nullptr);
    EXPECT_EQ(DifferenceKeys(*s).size(), 4u);
    EXPECT_EQ(s->CollectUIItem(key), nullptr);
    EXPECT_EQ(DifferenceKeys(*s).size(), 4u);
    EXPECT_EQ(s->UIItems().size(), 5u);
    EXPECT_EQ(s->TotalItems(), 5);
}

TEST(HogScene, RequiredItemsAndTheirDataErrors) {
    Session session;
    auto& h = session.h;
    LevelBaseConfig none;
    // With the random draw off and no required items there is nothing to choose from, which gives
    // an empty level rather than an error.
    none.UseRandomItems = false;
    SetLevel(1, none, 0);
    HogScene* s = MakeLevel(h, Items(10));
    s->Generate();
    EXPECT_EQ(s->TotalItems(), 0);
    EXPECT_TRUE(s->UIItems().empty());

    LevelBaseConfig required = none;
    // Copied from the options above, so the random draw stays off. Of the four names one is
    // unknown and one repeated, which leaves two.
    required.RequiredItems = {"item3", "nothing_here", "item3", "item5"};
    SetLevel(1, required, 0);
    s->Generate();
    EXPECT_EQ(s->TotalItems(), 2);
    std::vector<std::string> keys = DifferenceKeys(*s);
    // Sorted because only the choice of items is checked here, not their order.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"item3", "item5"}));
    EXPECT_TRUE(
        h.log().Contains(LogLevel::Error,
                         "Level 1 <test_level>: required item <nothing_here> is not an item of the picture; "
                         "skipped"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error,
                                 "Level 1 <test_level>: required item <item3> is listed twice; skipped"));
}

TEST(HogScene, TooFewItemsForTheDrawOrTheExtrasEndWithoutHanging) {
    {
        // The inner block ends this session before the next one begins; otherwise its destructor
        // would clear the options the second level needs.
        Session session;
        auto& h = session.h;
        SetLevel(4, LevelBaseConfig{}, 8);
        // Three items for five draws: all become differences, so none is left to serve as one of
        // the 12 extras.
        HogScene* s = MakeLevel(h, Items(3, false));
        s->Generate();
        EXPECT_EQ(s->TotalItems(), 3);
        EXPECT_TRUE(h.log().Contains(
            LogLevel::Error,
            "Level 4 <test_level>: only 3 items to draw 5 differences from; using them all"));
        EXPECT_TRUE(h.log().Contains(
            LogLevel::Error,
            "Level 4 <test_level>: 12 extra items asked for but only 0 can be shown; showing those"));
    }
    Session session;
    SetLevel(4, LevelBaseConfig{}, 8);
    HogScene* s2 = MakeLevel(session.h, Items(9, false));
    s2->Generate();  // 4 hidden non-differences for 12 extras
    // Each of the 5 differences is shown once and each of the 4 remaining items in both pictures,
    // 13 in all.
    EXPECT_EQ(ShownItems(*s2->World) + ShownItems(*s2->World2), 5 + 2 * 4);
}

TEST(HogScene, PairLevelsMakeEveryItemADifference) {
    Session session;
    auto& h = session.h;
    SetLevel(1, LevelBaseConfig{}, 9);
    // Six items, one more than the usual draw of five, so the total tells the two rules apart.
    HogScene* s = MakeLevel(h, Items(6), true);
    s->Generate();
    EXPECT_EQ(s->TotalItems(), 6);  // every item of a pair level is a difference
    EXPECT_EQ(s->UIItems().front()->PairID, s->UIItems().front()->ID);
    s->CollectUIPair("nope");
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Pair not found: <nope>"));
}

TEST(HogScene, LevelsOfAnotherTypeAreNotSetUp) {
    Session session;
    auto& h2 = session.h;
    LevelBaseConfig other;
    other.GameType = static_cast<game::LocationGameType>(0);
    SetLevel(1, other, 9);
    HogScene* pairs = MakeLevel(h2, Items(6), true);
    pairs->Generate();
    EXPECT_EQ(pairs->TotalItems(), 0);
    EXPECT_TRUE(pairs->UIItems().empty());
    HogScene* usual = nullptr;
    {
        usual = pairs;
        // The same scene is used again with pairs off. The differences are now counted, yet no
        // entries are made for them.
        usual->Pairs = false;
        usual->Generate();
    }
    EXPECT_EQ(usual->TotalItems(), 5);  // drawn, but not set up
    EXPECT_TRUE(usual->UIItems().empty());
    EXPECT_TRUE(h2.log().Contains(LogLevel::Error, "Not implemented!"));
}

TEST(HogScene, InstanceRuleAndFailureMessages) {
    Session session;
    auto& h = session.h;
    SetLevel(1, LevelBaseConfig{}, 0);
    HogScene* first = MakeLevel(h, Items(8));
    EXPECT_EQ(HogScene::Instance(), first);
    // A second scene logs an error but still takes over as the instance; the first one keeps
    // working through its own pointer.
    auto* second = GameObject::Create("second")->AddComponent<HogScene>();
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "HogScene already exits"));
    EXPECT_EQ(HogScene::Instance(), second);

    // Generate has not run yet, so there are no entries to pick from.
    first->AutoPick();
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "No items to hint"));
    EXPECT_EQ(first->GetIcon("ghost"), nullptr);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Icon not found <ghost>"));

    // Win() with nobody collecting the picks stops instead of looping for ever.
    first->Generate();
    first->Win();
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "Win() picked items that nothing collected"));
}
