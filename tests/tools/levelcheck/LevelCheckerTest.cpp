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

using levelcheck::LevelChecker;
using nlohmann::json;

namespace {

const std::string kFixtures = std::string(DIFFGAME_SOURCE_DIR) + "/tests/tools/levelbake/fixtures";

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

LevelChecker::Rules TutorialRules() {
    LevelChecker::Rules rules;
    rules.RequiredItems["tiny"] = {"bee", "pizza", "guitar"};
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
    ASSERT_EQ(failures.size(), 1u) << Join(failures);
    EXPECT_EQ(
        failures[0],
        "hidden_item: item \"guitar\": only 0 px² can be seen and tapped (needs 400); covered by \"bush\"");
}

TEST(LevelChecker, EachBrokenPropertyFailsNamingLevelAndItem) {
    testing_support::TempDir out;
    std::string error;
    ASSERT_TRUE(levelbake::LevelBaker::Bake(kFixtures + "/tiny/level.json", out.path(), error)) << error;
    std::stringstream original;
    original << std::ifstream(out.File("tiny.level.json")).rdbuf();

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
    const Case cases[] = {
        {"too few items", [&](json& j) { j["Groups"].erase(j["Groups"].size() - 1); },
         "tiny: 19 items, at least 20 are needed"},
        {"tutorial item missing",
         [&](json& j) {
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
             groupNamed(j, "item_12")["Layers"] = moved;
         },
         "tiny: item \"item_11\": only 0 px² can be seen"},
    };
    LevelChecker checker(TutorialRules());
    for (const Case& c : cases) {
        json j = json::parse(original.str());
        c.breakIt(j);
        std::ofstream(out.File("tiny.level.json"), std::ios::trunc) << j.dump();
        const std::string report = Join(checker.Check(out.File("tiny.level.json")));
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.what << ":\n" << report;
    }
}
