// The checker on baked fixture levels: a good level passes; each broken property fails naming the level
// and the item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Harness.h"
#include "tools/levelbake/LevelBaker.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/PictureMeasures.h"

using levelcheck::LevelChecker;
using nlohmann::json;

namespace {

// A fixture's folder has to carry the level's own name, because the baker refuses a record whose
// Name differs from its folder.
const std::string kFixtures = std::string(DIFFGAME_SOURCE_DIR) + "/tests/tools/levelbake/fixtures";

// One failure per line, each ended by a newline, so a level without failures gives the empty
// string. Comparing with "" therefore means "no failures", and gtest prints the whole list when
// there are some.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

LevelChecker::Rules TutorialRules() {
    LevelChecker::Rules rules;
    rules.RequiredItems["tiny"] = {"bee", "pizza", "guitar"};
    rules.MinVisibility = 15.0;  // the fixtures' items are 30 px squares, smaller than any real item
    return rules;
}

}  // namespace

TEST(LevelChecker, GoodLevelPassesAndHiddenItemFailsNamingIt) {
    testing_support::TempDir out;
    std::string error;
    ASSERT_TRUE(levelbake::LevelBaker::Bake(kFixtures + "/tiny/level.json", out.File("tiny"), error))
        << error;
    ASSERT_TRUE(
        levelbake::LevelBaker::Bake(kFixtures + "/hidden_item/level.json", out.File("hidden_item"), error))
        << error;
    LevelChecker checker(TutorialRules());
    EXPECT_EQ(Join(checker.Check(out.File("tiny/tiny.level.json"))), "");
    const auto failures = checker.Check(out.File("hidden_item/hidden_item.level.json"));
    // Hidden, so taking it away changes nothing either.
    ASSERT_EQ(failures.size(), 2u) << Join(failures);
    // Both messages are compared in full, so their order is pinned too: first the area that can be
    // tapped, then the visibility. The mean runs over 1078 px² although 0 px² can be seen, so
    // these are two different areas.
    EXPECT_EQ(
        failures[0],
        "hidden_item: item \"guitar\": only 0 px² can be seen and tapped (needs 400); covered by \"bush\"");
    EXPECT_EQ(failures[1],
              "hidden_item: item \"guitar\": visibility 0.0 (mean ΔE 0.0 over 1078 px²), needs 15.0");
}

TEST(LevelChecker, FiguresOfAGoodLevel) {
    testing_support::TempDir out;
    std::string error;
    ASSERT_TRUE(levelbake::LevelBaker::Bake(kFixtures + "/tiny/level.json", out.path(), error)) << error;
    LevelChecker::Figures figures;
    LevelChecker checker(TutorialRules());
    EXPECT_EQ(Join(checker.Check(out.File("tiny.level.json"), &figures)), "");
    EXPECT_EQ(figures.Level, "tiny");
    ASSERT_EQ(figures.Items.size(), 20u);
    // Starts far above the visibilities expected here, so the first item replaces it; the size
    // check above rules out an empty list that would leave it in place.
    double least = 1e9;
    for (const auto& it : figures.Items) {
        EXPECT_GT(it.Area, 0) << it.Name;
        least = std::min(least, it.Visibility);
    }
    EXPECT_GE(least, TutorialRules().MinVisibility);
    // Every item clears the threshold, so each adds less than 1 to the difficulty.
    EXPECT_GT(figures.Difficulty, 0.0);
    EXPECT_LT(figures.Difficulty, 20.0);
}

TEST(PictureMeasures, DeltaE2000MatchesPublishedPairs) {
    using levelcheck::PictureMeasures;
    // Pairs from Sharma, Wu and Dalal's CIEDE2000 test data (hue wrap, blue region rotation, near grey).
    struct Pair {
        double l1, a1, b1, l2, a2, b2, expected;
    };
    const Pair pairs[] = {
        {50, 2.6772, -79.7751, 50, 0, -82.7485, 2.0425},
        {50, -1.3802, -84.2814, 50, 0, -82.7485, 1.0000},
        {50, 2.49, -0.001, 50, -2.49, 0.0011, 7.2195},
        {50, 2.5, 0, 73, 25, -18, 27.1492},
    };
    // The expected values carry four decimals, so a tolerance of 1e-4 leaves room for their
    // rounding and little else.
    for (const Pair& p : pairs)
        EXPECT_NEAR(PictureMeasures::DeltaE2000Lab(p.l1, p.a1, p.b1, p.l2, p.a2, p.b2), p.expected, 1e-4)
            << p.l1 << " " << p.a1 << " " << p.b1;
    const std::uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    // Equal colours must give 0. Black to white runs from lightness 0 to 100 with a mean of 50,
    // where CIEDE2000 weights lightness by 1, so the result is 100; the wider tolerance covers the
    // conversion of the bytes to Lab.
    EXPECT_NEAR(PictureMeasures::DeltaE2000(black, black), 0.0, 1e-9);
    EXPECT_NEAR(PictureMeasures::DeltaE2000(black, white), 100.0, 0.01);
}

// Bakes once, then rewrites only the scene file for each case and leaves the baked atlas as it is.
// Every case starts from the saved text, so the changes do not add up.
TEST(LevelChecker, EachBrokenPropertyFailsNamingLevelAndItem) {
    testing_support::TempDir out;
    std::string error;
    ASSERT_TRUE(levelbake::LevelBaker::Bake(kFixtures + "/tiny/level.json", out.path(), error)) << error;
    std::stringstream original;
    original << std::ifstream(out.File("tiny.level.json")).rdbuf();

    // Returns a reference into j, so callers edit the document in place. The name is looked up as
    // it stands at the call, so after a rename the new name has to be used. An unknown name
    // throws, which ends the test instead of running a case that breaks nothing.
    auto groupNamed = [](json& j, const std::string& name) -> json& {
        for (json& g : j["Groups"])
            if (g["Name"] == name) return g;
        throw std::runtime_error(name);
    };
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    // Erasing the last group leaves 19 of 20 items, so that group has to be an item. Hit
    // rectangles count from the picture's centre: x 250 in a picture 512 wide is pixel 250 + 256 =
    // 506, and an item about 30 wide then runs past 512.
    const Case cases[] = {
        {"too few items", [&](json& j) { j["Groups"].erase(j["Groups"].size() - 1); },
         "tiny: 19 items, at least 20 are needed"},
        {"tutorial item missing",
         [&](json& j) {
             // Name and ID change together, so the lute does not also fail for an ID that differs
             // from its key.
             groupNamed(j, "guitar")["Name"] = "lute";
             groupNamed(j, "lute")["ID"] = "lute";
         },
         "tiny: item \"guitar\": missing"},
        {"key twice",
         [&](json& j) {
             groupNamed(j, "item_05")["Name"] = "item_04";
             groupNamed(j, "item_04")["ID"] = "item_04";
         },
         "Name: item key \"item_04\" is used twice"},
        {"ID differs", [&](json& j) { groupNamed(j, "item_06")["ID"] = "x"; },
         "tiny: item \"item_06\": ID \"x\" differs from its key"},
        {"not 2:1", [&](json& j) { j["Height"] = 300; },
         "tiny: picture 512x300 is not twice as wide as high"},
        {"rect outside", [&](json& j) { groupNamed(j, "item_07")["Collision"]["Rect"][0] = 250; },
         "tiny: item \"item_07\": hit rectangle lies outside the picture"},
        {"overlap",
         [&](json& j) { groupNamed(j, "item_09")["Collision"] = groupNamed(j, "item_08")["Collision"]; },
         "tiny: item \"item_08\": overlaps item \"item_09\""},
        {"item under a later item",
         [&](json& j) {
             // item_10's layers drawn exactly over item_11 (later in the list hides the earlier one).
             json moved = groupNamed(j, "item_11")["Layers"];
             for (auto& l : moved) l["Sprite"] = groupNamed(j, "item_10")["Layers"][0]["Sprite"];
             // The copy keeps item_11's positions but shows item_10's sprite, so item_12 now lands
             // on top of item_11.
             groupNamed(j, "item_12")["Layers"] = moved;
         },
         "tiny: item \"item_11\": only 0 px² can be seen"},
        {"item that does not change the picture",
         [&](json& j) {
             // item_05 drawn as the background it stands on: taking it away changes nothing.
             json& l = groupNamed(j, "item_05")["Layers"][0];
             // Sprite and position belong together: the background's sprite at the item's own
             // position would be shifted and would change the picture.
             l["Sprite"] = j["Background"]["Sprite"];
             l["Position"] = j["Background"]["Position"];
         },
         "tiny: item \"item_05\": visibility 0.0 (mean ΔE 0.0 over"},
        {"scenery that only makes sense with an item",
         [&](json& j) {
             // The bee's shadow as a scenery group of its own: it stays when the bee is found.
             json& bee = groupNamed(j, "bee");
             // The layer is copied here before it is erased from the bee below; the other way
             // round, Layers[0] would be a different layer.
             json part = {{"Name", "bee_shadow_left"},
                          {"ID", "bee_shadow_left"},
                          {"GroupType", "Element"},
                          {"Difficulty", 0},
                          {"Variant", 0},
                          {"Layers", json::array({bee["Layers"][0]})}};
             bee["Layers"].erase(0);
             // Inserting can move the groups in memory, so the reference bee must not be used
             // after this.
             j["Groups"].insert(j["Groups"].begin(), part);
         },
         "tiny: group \"bee_shadow_left\": lies mostly around item \"bee\""},
    };
    LevelChecker checker(TutorialRules());
    for (const Case& c : cases) {
        json j = json::parse(original.str());
        c.breakIt(j);
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before the checker reads it.
        std::ofstream(out.File("tiny.level.json"), std::ios::trunc) << j.dump();
        const std::string report = Join(checker.Check(out.File("tiny.level.json")));
        // A substring is enough, since one change may break several properties at once.
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.what << ":\n" << report;
    }
}
