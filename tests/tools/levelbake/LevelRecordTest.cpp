// Reading level.json: a good record keeps its fields; every kind of broken record is refused with a
// message naming the file and the group.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/levelbake/LevelRecord.h"

using levelbake::LevelRecord;
using nlohmann::json;

namespace {

// The smallest useful record: the background as group 0 and one item, bee, as group 1 with its
// Shadow, Image and Mask layers at 0, 1 and 2. The tests address them by these indices, so the
// order matters.
json GoodRecord() {
    return json::parse(R"({
      "Name": "park", "Width": 2048, "Height": 1024, "Pairs": false,
      "Groups": [
        { "GroupType": "Element", "Name": "background", "ID": "background",
          "Layers": [ { "LayerType": "Image", "Name": "background", "Source": "art.svg#background" } ] },
        { "GroupType": "Item", "Name": "bee", "ID": "bee", "Difficulty": 2, "Variant": 0,
          "Layers": [ { "LayerType": "Shadow", "Name": "bee__shadow", "Source": "art.svg#bee__shadow" },
                      { "LayerType": "Image", "Name": "bee", "Source": "art.svg#bee", "CollisionType": "Pixel",
                        "MaterialType": "Multiply" },
                      { "LayerType": "Mask", "Name": "bee__mask", "Source": "parts/bee.svg", "CollisionType": "Pixel" } ] }
      ] })");
}

}  // namespace

TEST(LevelRecord, ReadsGroupsLayersAndSources) {
    std::string error;
    auto rec = LevelRecord::Parse(GoodRecord().dump(), "park/level.json", error);
    ASSERT_TRUE(rec) << error;
    ASSERT_EQ(rec->Groups.size(), 2u);
    const LevelRecord::Group& bee = rec->Groups[1];
    EXPECT_EQ(bee.Type, LevelRecord::GroupType::Item);
    EXPECT_EQ(bee.Difficulty, 2);
    ASSERT_EQ(bee.Layers.size(), 3u);
    EXPECT_EQ(bee.Layers[1].SourceFile, "art.svg");
    // The source is split at '#': "art.svg#bee" gives the file "art.svg" and the element "bee".
    // Without a '#', as in the mask's "parts/bee.svg", the element stays empty.
    EXPECT_EQ(bee.Layers[1].SourceElement, "bee");
    EXPECT_EQ(bee.Layers[1].Material, LevelRecord::MaterialType::Multiply);
    EXPECT_EQ(bee.Layers[2].SourceFile, "parts/bee.svg");
    EXPECT_EQ(bee.Layers[2].SourceElement, "");
    // The group has no collision field of its own in the record; the answer comes from its layers,
    // of which Image and Mask both say Pixel.
    EXPECT_EQ(bee.GroupCollision(), LevelRecord::CollisionType::Pixel);
}

TEST(LevelRecord, RefusesBrokenRecordsNamingFileAndGroup) {
    struct Case {
        const char* what;
        // Changes a good record in place, so that it is wrong in the one respect the case is
        // about.
        std::function<void(json&)> breakIt;
        const char* expected;  // fragment of the message after "park/level.json: "
    };
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the edits would be lost.
    auto beeImage = [](json& j) -> json& { return j["Groups"][1]["Layers"][1]; };
    // "parts/../../x.svg" begins inside the level folder but climbs out: the first ".." only
    // cancels "parts", the second leaves. The doubled item is caught by its layer names, beginning
    // with the copy's first layer, bee__shadow. Erasing layer 1 takes away the Image and leaves
    // Shadow and Mask.
    const Case cases[] = {
        {"source leaves the folder", [&](json& j) { beeImage(j)["Source"] = "../other/art.svg#bee"; },
         "group \"bee\" (Groups[1]): Layers[1].Source: \"../other/art.svg#bee\" must be a path inside the "
         "level folder"},
        {"absolute source", [&](json& j) { beeImage(j)["Source"] = "/etc/art.svg#bee"; },
         "must be a path inside"},
        {"inner ..", [&](json& j) { beeImage(j)["Source"] = "parts/../../x.svg"; }, "must be a path inside"},
        {"not svg", [&](json& j) { beeImage(j)["Source"] = "art.png#bee"; }, "is not an .svg file"},
        {"empty element", [&](json& j) { beeImage(j)["Source"] = "art.svg#"; }, "empty element id"},
        {"no source", [&](json& j) { beeImage(j).erase("Source"); },
         "group \"bee\" (Groups[1]): Layers[1].Source: missing"},
        {"bad layer type", [&](json& j) { beeImage(j)["LayerType"] = "Picture"; },
         "\"Picture\" is not one of Image, Cover, Shadow, Mask"},
        {"two shadows", [&](json& j) { beeImage(j)["LayerType"] = "Shadow"; }, "a second Shadow layer"},
        {"ID differs from key", [](json& j) { j["Groups"][1]["ID"] = "Bee01"; },
         "ID: \"Bee01\" differs from the item key \"bee\""},
        {"untappable item",
         [&](json& j) {
             // Image and Mask both carry a CollisionType, so both are switched off to leave the
             // item without a hit area.
             beeImage(j)["CollisionType"] = "None";
             j["Groups"][1]["Layers"][2]["CollisionType"] = "None";
         },
         "group \"bee\" (Groups[1]): CollisionType: an item must be tappable"},
        {"item twice", [](json& j) { j["Groups"].push_back(j["Groups"][1]); },
         "layer name \"bee__shadow\" is used twice"},
        {"no image layer", [](json& j) { j["Groups"][1]["Layers"].erase(1); },
         "group \"bee\" (Groups[1]): Layers: no Image layer"},
        {"background not first", [](json& j) { std::swap(j["Groups"][0], j["Groups"][1]); },
         "the first group is the background"},
        {"not 2:1", [](json& j) { j["Height"] = 768; }, "2048x768 is not twice as wide as high"},
        {"difficulty text", [](json& j) { j["Groups"][1]["Difficulty"] = "hard"; },
         "Difficulty: expected a whole number"},
        {"no groups", [](json& j) { j["Groups"] = json::array(); }, "Groups: empty"},
    };
    for (const Case& c : cases) {
        // A fresh record and a fresh `error` on each pass keep one case's damage and message out
        // of the next.
        json j = GoodRecord();
        c.breakIt(j);
        std::string error;
        EXPECT_FALSE(LevelRecord::Parse(j.dump(), "park/level.json", error)) << c.what;
        EXPECT_NE(error.find("park/level.json: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(LevelRecord::Parse("{ not json", "park/level.json", error));
    // Compared whole, not as a fragment: text that does not parse has no group to name, so the
    // message ends after the reason.
    EXPECT_EQ(error, "park/level.json: not valid JSON");
}
