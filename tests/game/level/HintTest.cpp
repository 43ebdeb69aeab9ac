// Hints and the tutorial pointers: which difference a hint points at, where the effects are spawned,
// and the pointers' sequences run through the frame loop against a stand-in play screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/common/GameOptions.h"
#include "game/level/HintManager.h"
#include "game/level/HogScene.h"
#include "game/level/LevelHooks.h"
#include "game/level/LocationEffects.h"
#include "game/level/TutorialHintManager.h"
#include "game/level/TutorialScreen.h"
#include "game/level/TutorialZoomManager.h"
#include "game/profile/Profile.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Vector3;
using game::HogScene;
using game::HogWorld;

// Where each item of the test picture lies: "bee" sits on the picture's centre.
const std::vector<std::pair<std::string, engine::Rect>> kItems = {
    {"bee", {-20.f, -20.f, 40.f, 40.f}},      {"pizza", {100.f, 50.f, 40.f, 40.f}},
    {"tumbler", {-200.f, 100.f, 40.f, 20.f}}, {"kite", {200.f, -150.f, 40.f, 40.f}},
    {"dog", {-300.f, -100.f, 60.f, 40.f}},    {"sun", {250.f, 200.f, 40.f, 40.f}},
};

// Linear search through kItems by name. The key has to be one of the table's: an unknown one comes
// back as the origin, which is also the centre of "bee", so the two results cannot be told apart.
// For "pizza" the result is (120, 70, 0). Depth is left at 0, so the tests either put in the
// template's z or compare XY alone.
Vector3 Centre(const std::string& key) {
    for (const auto& [name, rect] : kItems)
        if (name == key) return {rect.center().x, rect.center().y, 0.f};
    return {};
}

// The play screen as the tutorial pointers see it: conditions set by the test, steps counted.
class FakeTutorialScreen : public engine::Component, public game::TutorialScreen {
public:
    // These flags hold their value until a test changes it. Clearing one between frame steps is
    // how a test says that the player has done what the pointer asked for.
    bool Tap = false, Tap2 = false, Tap3 = false, Zoom = false;
    int Hint2Starts = 0, Zoom2Starts = 0;

    bool NeedTutorialTap() const override { return Tap; }
    bool NeedTutorialTap2() const override { return Tap2; }
    bool NeedTutorialTap3() const override { return Tap3; }
    bool NeedTutorialZoom() const override { return Zoom; }
    // The request is counted before the pointer is spawned, and the spawning goes through the real
    // scene, so the chain carries on as it would in play while the count shows how often it was
    // asked for. A HogScene must exist by then, which Open() sees to.
    void StartHintTutorial2() override {
        ++Hint2Starts;
        HogScene::Instance()->UseTutorialHint2();
    }
    void StartZoom2Tutorial() override {
        ++Zoom2Starts;
        HogScene::Instance()->UseTutorialZoom2();
    }
};

class HintTest : public LevelFixture {
protected:
    // Open() writes the completed level count and the chosen options into state that outlives the
    // fixture. Both are dropped here so that the next test does not start with this one's level or
    // required items.
    ~HintTest() override {
        game::Profile::Release();
        game::GameOptions::Reset();
    }

    // The test picture in both worlds and a level scene whose differences are `required`, in play in
    // reverse order (the list in play is the reverse of the draw), for a player with `completed` levels.
    void Open(const std::vector<std::string>& required, int completed = 9,
              const std::vector<std::string>& without = {}) {
        std::vector<GroupDef> groups;
        // Groups are added in the table's order, and a name listed in `without` gets no group at
        // all. That is how a test obtains a level that lacks a tutorial item.
        for (const auto& [name, rect] : kItems)
            if (std::find(without.begin(), without.end(), name) == without.end())
                groups.push_back({.name = name, .rect = rect});
        game::LevelBaseConfig config;
        // With random items off, `required` alone settles which differences are in play, so the
        // tests can count on exact keys and indices.
        config.UseRandomItems = false;
        config.RequiredItems = required;
        game::GameOptions::Set(0, config, "test_level");
        // The number of completed levels decides where the tutorial pointers sit: 0 puts them
        // beside their item, 1 on it. The default of 9 keeps the plain hint tests away from both
        // cases.
        game::Profile::Data().Level = completed;
        BuildLevel(groups);
        // The scene component needs both pictures, so BuildLevel() has to run first to fill
        // `world` and `world2`.
        harness.BuildScene("Hog", [&](engine::Scene&) {
            scene = engine::GameObject::Create("HogScene")->AddComponent<HogScene>();
            scene->World = world;
            scene->World2 = world2;
            screen = engine::GameObject::Create("Screen")->AddComponent<FakeTutorialScreen>();
        });
        // The lambda reads `screen` when it is called, not when it is installed, and hands the
        // pointers the fake screen as the current dialog.
        game::LevelHooks::CurrentGameDialog = [this]() -> engine::Component* { return screen; };
        // Generate() comes last because it builds the list in play from the options, the profile
        // and the two pictures set up above.
        scene->Generate();
    }

    // The live effects of type T under a picture.
    template <class T>
    std::vector<T*> Effects(const HogWorld* w) const {
        // Only direct children of the picture's transform count, which keeps the effects of the
        // two pictures apart. The order is the one FindObjectsOfType() returns. Tests that use
        // [0], [1] or back() expect the earlier spawned effect first.
        std::vector<T*> out;
        for (T* t : engine::FindObjectsOfType<T>())
            if (t->transform().parent() == &w->transform()) out.push_back(t);
        return out;
    }
    template <class T>
    std::string Clip(const T* effect) const {
        // An effect without a skeleton, or with nothing playing on track 0, gives an empty string,
        // so a comparison with a clip name fails in the normal way instead of following a null
        // pointer.
        auto* skeleton = effect->template GetComponent<engine::SkeletonAnimation>();
        auto entry = skeleton ? skeleton->GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }

    HogScene* scene = nullptr;
    FakeTutorialScreen* screen = nullptr;
};

TEST_F(HintTest, HintsWalkTheDifferencesInPlayInOrderAndWrap) {
    Open({"dog", "kite", "tumbler", "pizza", "bee"});  // in play: bee, pizza, tumbler, kite, dog
    // A target takes x and y from the item but its depth from the effect template, so the expected
    // z is read from the registry instead of being written out.
    const float z = registry->HintEffectTemplate->transform().localPosition().z;
    const std::vector<std::string> expected = {"bee", "pizza", "tumbler", "kite", "dog", "bee"};
    // Six hints are asked of a list of five. After the fifth (i = 4) the stored index is (4 + 1) %
    // 5 = 0, so the sixth points at "bee" again.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        const HogScene::HintTarget target = scene->UseHint();
        // The bee lies on the picture's centre and is still a target.
        ASSERT_TRUE(target);
        EXPECT_EQ(*target, (Vector3{Centre(expected[i]).x, Centre(expected[i]).y, z}));
        EXPECT_EQ(scene->_HintItemIndex, static_cast<int>((i + 1) % 5));
    }
    // Each hint put an effect over its item in both pictures.
    EXPECT_EQ(Effects<game::HintManager>(world).size(), 6u);
    EXPECT_EQ(Effects<game::HintManager>(world2).size(), 6u);
    // Effects over the second picture must be on layer 8, unlike a check of position, which would
    // pass on any layer.
    for (auto* effect : Effects<game::HintManager>(world2)) EXPECT_EQ(effect->gameObject()->layer(), 8);
}

TEST_F(HintTest, FoundDifferencesAreSkippedAndTheSearchWraps) {
    struct Case {
        const char* what;
        std::vector<std::string> found;
        int startIndex;
        std::string hinted;
        int nextIndex;
    };
    // The index is where the search starts, and afterwards it is one past the entry hinted. In the
    // first case entry 1 is found, so the search moves to entry 2, "tumbler", and stores 3. In the
    // second it passes "dog" at 4, wraps to 0 and stores 1. The last case shows that an index past
    // the end restarts at 0: 9 % 5 would be 4 and give "dog", whereas the expected result skips
    // the found "bee" and gives "pizza".
    const Case cases[] = {
        {"entry 1 found", {"pizza"}, 1, "tumbler", 3},
        {"only entry 0 left", {"pizza", "tumbler", "kite", "dog"}, 4, "bee", 1},
        {"the last entry, then back to 0", {}, 4, "dog", 0},
        {"an index past the list", {"bee"}, 9, "pizza", 2},
    };
    Open({"dog", "kite", "tumbler", "pizza", "bee"});  // in play: bee, pizza, tumbler, kite, dog
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh list for each case, so that items collected in one are in play again in the
        // next.
        scene->Generate();
        for (const std::string& key : c.found) scene->CollectUIItem(key);
        // Set after Generate() and the collecting, so that the search starts from the case's index
        // whatever those calls leave behind.
        scene->_HintItemIndex = c.startIndex;
        const HogScene::HintTarget target = scene->UseHint();
        ASSERT_TRUE(target);
        EXPECT_EQ(target->XY(), Centre(c.hinted).XY());
        EXPECT_EQ(scene->_HintItemIndex, c.nextIndex);
    }
}

TEST_F(HintTest, NothingLeftToHintGivesNoTargetAndSpawnsNothing) {
    Open({"pizza", "bee"});
    scene->CollectUIItem("bee");
    scene->CollectUIItem("pizza");
    EXPECT_FALSE(scene->UseHint());
    EXPECT_TRUE(harness.log().Contains(LogLevel::Error, "No items to hint"));
    // The tutorial calls give no target either, although "bee", "pizza" and "tumbler", the items
    // they point at, all lie in the picture.
    for (auto target : {scene->UseTutorialHint(), scene->UseTutorialHint2(), scene->UseTutorialZoom2()})
        EXPECT_FALSE(target);
    EXPECT_TRUE(Effects<game::HintManager>(world).empty());
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world).empty());
}

TEST_F(HintTest, AnEntryWithASecondItemPointsBetweenTheTwo) {
    Open({"kite", "pizza"});  // in play: pizza, kite
    // Entry 0 is "pizza" because the list in play reverses `required`. The second key is put in by
    // hand, as Open() makes entries with one item each.
    scene->UIItems()[0]->SecondID = "sun";
    const HogScene::HintTarget target = scene->UseHint();
    ASSERT_TRUE(target);
    // Halfway between the centres (120, 70) and (270, 220), which is (195, 145).
    EXPECT_EQ(target->XY(), (Centre("pizza").XY() + Centre("sun").XY()) * 0.5f);
    EXPECT_EQ(Effects<game::HintManager>(world).size(), 2u);   // both items of the entry
    EXPECT_EQ(Effects<game::HintManager>(world2).size(), 1u);  // the other picture: the item itself
}

TEST_F(HintTest, HintItemHintsTheChosenDifferenceAndNamesAnUnknownOne) {
    Open({"kite", "pizza", "bee"});  // in play: bee, pizza, kite
    scene->HintItem("kite");
    // A hint for a chosen key leaves the index alone, so the next UseHint() carries on from where
    // it was.
    EXPECT_EQ(scene->_HintItemIndex, 0);
    ASSERT_EQ(Effects<game::HintManager>(world).size(), 1u);
    EXPECT_EQ(Effects<game::HintManager>(world)[0]->transform().position().XY(), Centre("kite").XY());

    // "sun" lies in both pictures but is not among the differences in play, which is enough for it
    // to be refused. The effect count stays at the one left by "kite".
    scene->HintItem("sun");
    EXPECT_TRUE(harness.log().Contains(LogLevel::Error, "Can not hint item <sun>"));
    EXPECT_EQ(Effects<game::HintManager>(world).size(), 1u);
}

TEST_F(HintTest, TheHintEffectPlaysItsClipOnceAndGoes) {
    Open({"bee"});
    scene->UseHint();
    auto effects = Effects<game::HintManager>(world);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(Clip(effects[0]), game::HintManager::IdleAnimationName);
    // The length is read from the skeleton itself, so the test follows the asset if the clip is
    // made longer or shorter. The effect must still be there 0.1 s before the end and be gone 0.1
    // s after it.
    const float length = effects[0]->GetComponent<engine::SkeletonAnimation>()->GetDuration("hint");
    harness.StepSeconds(length - 0.1);
    EXPECT_EQ(Effects<game::HintManager>(world).size(), 1u);
    harness.StepSeconds(0.2);
    EXPECT_TRUE(Effects<game::HintManager>(world).empty());
    EXPECT_TRUE(Effects<game::HintManager>(world2).empty());
}

TEST_F(HintTest, TutorialPointersSitBesideTheirItemOnTheFirstLevelAndOnItOnTheSecond) {
    Open({"kite"}, 0);
    const float z = registry->TutorialHintEffectTemplate->transform().localPosition().z;
    // On the first level the offset from the item's centre is (10, -80): "bee" at (0, 0) gives
    // (10, -80) and "pizza" at (120, 70) gives (130, -10). Neither is in play here, where only
    // "kite" is, so these targets come from the picture and not from the list of differences.
    EXPECT_EQ(scene->UseTutorialHint(), (Vector3{Centre("bee").x + 10.f, Centre("bee").y - 80.f, z}));
    EXPECT_EQ(scene->UseTutorialHint2(), (Vector3{Centre("pizza").x + 10.f, Centre("pizza").y - 80.f, z}));
    for (const HogWorld* w : {world, world2}) {
        auto pointers = Effects<game::TutorialHintManager>(w);
        ASSERT_EQ(pointers.size(), 2u);
        EXPECT_FALSE(pointers[0]->IsSecondHint || pointers[0]->IsZoomHint);
        EXPECT_TRUE(pointers[1]->IsSecondHint);
    }

    // Changing the profile is enough. The level is consulted when a pointer is asked for, so
    // neither the scene nor the list has to be built again.
    game::Profile::Data().Level = 1;
    EXPECT_EQ(scene->UseTutorialZoom2(), (Vector3{Centre("tumbler").x, Centre("tumbler").y, z}));
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world2).back()->IsZoomHint);
    // The pinch pointer keeps an offset of its own on the second level: "tumbler" has its centre
    // at (-180, 110), so the target is (-110, 40).
    EXPECT_EQ(scene->UseTutorialZoom(), (Vector3{Centre("tumbler").x + 70.f, Centre("tumbler").y - 70.f, z}));
    EXPECT_EQ(Effects<game::TutorialZoomManager>(world).size(), 1u);
    EXPECT_EQ(Effects<game::TutorialZoomManager>(world2).size(), 1u);
}

TEST_F(HintTest, ATutorialItemTheLevelLacksIsAWarningAndNoTarget) {
    Open({"kite"}, 1, {"tumbler"});
    EXPECT_FALSE(scene->UseTutorialZoom());
    EXPECT_FALSE(scene->UseTutorialZoom2());
    EXPECT_TRUE(harness.log().Contains(LogLevel::Warning, "Tutorial item not found <tumbler> in <World>"));
    // A lookup by key in HogWorld logs "Item not found" as an error. A missing tutorial item must
    // stay a warning, so that error may not appear as well.
    EXPECT_FALSE(harness.log().Contains(LogLevel::Error, "Item not found"));
    EXPECT_TRUE(Effects<game::TutorialZoomManager>(world).empty());
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world).empty());
}

TEST_F(HintTest, TheFirstLevelsTapChainRunsToItsEndAndAdvancesOnce) {
    Open({"kite", "dog"}, 0);
    // The condition has to hold before the pointers are made, since they leave as soon as it no
    // longer does.
    screen->Tap = true;
    scene->UseTutorialHint();
    harness.Step(2);
    for (const HogWorld* w : {world, world2}) {
        ASSERT_EQ(Effects<game::TutorialHintManager>(w).size(), 1u);
        EXPECT_EQ(Clip(Effects<game::TutorialHintManager>(w)[0]), "tap_appear");
    }
    harness.StepSeconds(3.0);  // nothing found: the pointers tap on
    for (const HogWorld* w : {world, world2})
        EXPECT_EQ(Clip(Effects<game::TutorialHintManager>(w).at(0)), "tap_idle");

    // The first difference is found: both pointers go and only the first picture's starts the next step.
    screen->Tap = false;
    // Raised together with the drop of the first condition, because the second pointers are
    // spawned while the frames below run and need their own condition to stay.
    screen->Tap2 = true;
    harness.Step(2);
    EXPECT_EQ(Clip(Effects<game::TutorialHintManager>(world).at(0)), "tap_dissapear");
    harness.StepSeconds(1.0);
    // Two pointers have left by now but one request was made. A start from each picture would give
    // 2 here and two second pointers per picture below.
    EXPECT_EQ(screen->Hint2Starts, 1);
    for (const HogWorld* w : {world, world2}) {
        auto pointers = Effects<game::TutorialHintManager>(w);
        ASSERT_EQ(pointers.size(), 1u);
        EXPECT_TRUE(pointers[0]->IsSecondHint);
        EXPECT_EQ(pointers[0]->transform().position().XY(),
                  Centre("pizza").XY() + HogWorld::TutorialFirstLevelOffset);
    }
    harness.StepSeconds(3.0);
    EXPECT_EQ(Clip(Effects<game::TutorialHintManager>(world).at(0)), "tap_idle");

    // The second difference is found: the second pointers go and nothing follows.
    screen->Tap2 = false;
    harness.StepSeconds(1.0);
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world).empty());
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world2).empty());
    // The count is checked again at the end because the second pointers leave in the same way as
    // the first and must not ask for another step.
    EXPECT_EQ(screen->Hint2Starts, 1);
}

TEST_F(HintTest, TheZoomTutorialRunsToItsEndAndStartsItsTapStepFromTheFirstPictureOnly) {
    Open({"kite", "dog"}, 1);
    // Both conditions are up from the start. The first keeps the pinch pointers, and the second is
    // there for the tap pointers that follow. The count of 0 below shows that the second alone
    // starts nothing.
    screen->Zoom = true;
    screen->Tap3 = true;
    scene->UseTutorialZoom();
    harness.StepSeconds(3.0);
    for (const HogWorld* w : {world, world2})
        EXPECT_EQ(Clip(Effects<game::TutorialZoomManager>(w).at(0)), "zoom_hint_idle");
    EXPECT_EQ(screen->Zoom2Starts, 0);

    // Zoomed in: the pinch pointers go and the first picture's starts the tap over the tumbler.
    screen->Zoom = false;
    // Two frames are enough for the next step to be requested, while the pinch pointer is still
    // playing its leaving clip. The two kinds of pointer therefore overlap for a short time.
    harness.Step(2);
    EXPECT_EQ(screen->Zoom2Starts, 1);
    EXPECT_EQ(Clip(Effects<game::TutorialZoomManager>(world).at(0)), "zoom_disappear");
    harness.StepSeconds(1.0);
    for (const HogWorld* w : {world, world2}) {
        EXPECT_TRUE(Effects<game::TutorialZoomManager>(w).empty());
        auto pointers = Effects<game::TutorialHintManager>(w);
        ASSERT_EQ(pointers.size(), 1u);
        EXPECT_TRUE(pointers[0]->IsZoomHint);
        EXPECT_EQ(Clip(pointers[0]), "hint");
    }
    // Still 1 after the second picture's pinch pointer has gone too, so its end brings no second
    // request.
    EXPECT_EQ(screen->Zoom2Starts, 1);

    // The tumbler is found: its pointers go at once.
    screen->Tap3 = false;
    // Unlike the pinch pointers, which are still playing a leaving clip two frames after their
    // condition drops, these are gone by then.
    harness.Step(2);
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world).empty());
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world2).empty());
}

TEST_F(HintTest, PointersWithoutAPlayScreenGoAway) {
    Open({"kite"}, 0);
    // Cleared after Open(), which installs the hook. From here on the pointers find no dialog to
    // ask, and both kinds must remove themselves instead of staying for good.
    game::LevelHooks::CurrentGameDialog = nullptr;
    scene->UseTutorialHint();
    scene->UseTutorialZoom();
    harness.StepSeconds(2.0);
    EXPECT_TRUE(Effects<game::TutorialHintManager>(world).empty());
    EXPECT_TRUE(Effects<game::TutorialZoomManager>(world).empty());
}

TEST(HintEffectsTest, APointerFileWithoutOneOfItsClipsIsRefusedNamingIt) {
    testing_support::TempDir dir;
    const fs::path shipped = fs::path(DIFFGAME_SOURCE_DIR) / "assets" / "levels" / "common";
    // The test works on a copy, so the shipped assets stay as they are and everything but the one
    // clip name remains valid.
    fs::copy(shipped, dir.path(), fs::copy_options::recursive);
    std::ifstream in(shipped / "tap_pointer.skeleton.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\"tap_dissapear\"");
    // Stops the test if the clip is no longer in the file. Going on would make replace() throw on
    // a position of npos.
    ASSERT_NE(at, std::string::npos);
    // 15 is the 13 letters of the clip's name plus its two quotes. A change of spelling is enough,
    // since clips are looked up by their exact name.
    text.replace(at, 15, "\"tap_disappear\"");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and
    // Load() reads a complete file.
    std::ofstream(dir.File("tap_pointer.skeleton.json")) << text;
    std::string error;
    EXPECT_FALSE(game::LocationEffects::Load(dir.path(), error));
    // The message has to lead to the spot: the effects file, the effect's entry, the skeleton file
    // and the clip that is absent.
    EXPECT_EQ(
        error,
        dir.path() + "/effects.json: TutorialHint: tap_pointer.skeleton.json has no clip \"tap_dissapear\"");
}

}  // namespace
}  // namespace level_test
