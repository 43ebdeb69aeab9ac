// Baking the small fixture levels: the scene file places layers and hit areas where the artwork draws
// them, output is byte-for-byte repeatable, and broken levels fail naming the file and the group.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/BakedTexture.h"
#include "game/level/LocationSceneFile.h"
#include "tests/support/Harness.h"
#include "tools/levelbake/HitMask.h"
#include "tools/levelbake/LevelBaker.h"
#include "tools/levelbake/PngFile.h"

namespace fs = std::filesystem;
using game::LocationSceneFile;
using game::PhotoshopHog;
using levelbake::LevelBaker;

namespace {

const std::string kFixtures = std::string(DIFFGAME_SOURCE_DIR) + "/tests/tools/levelbake/fixtures";

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The reference points into `f`, which must outlive it. An unknown name throws, which ends the
// test as failed instead of handing back a wrong group.
const LocationSceneFile::GroupEntry& GroupNamed(const LocationSceneFile& f, const std::string& name) {
    for (const auto& g : f.Groups)
        if (g.Name == name) return g;
    throw std::runtime_error("no group " + name);
}

}  // namespace

TEST(LevelBaker, PlacesLayersAndHitAreasWhereTheArtworkDrawsThem) {
    testing_support::TempDir out;
    std::string error;
    ASSERT_TRUE(LevelBaker::Bake(kFixtures + "/tiny/level.json", out.path(), error)) << error;
    auto file = LocationSceneFile::Read(out.File("tiny.level.json"), "tiny", error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->Width, 512);
    EXPECT_EQ(file->Height, 256);
    EXPECT_EQ(file->BackgroundSprite, "background");
    ASSERT_EQ(file->Groups.size(), 21u);  // the background is not a group
    EXPECT_EQ(file->Groups[0].Name, "table");
    EXPECT_EQ(file->Groups[1].Name, "bee");
    const auto* bg = file->FindSprite("background");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->Width, 512);
    EXPECT_EQ(bg->Height, 256);

    // item_19: a right triangle over artwork x 380..410, y 185..215 (right angle bottom-left), stroke 3.
    const auto& tri = GroupNamed(*file, "item_19");
    ASSERT_TRUE(tri.Collision);
    EXPECT_EQ(tri.Collision->Type, PhotoshopHog::CollisionType::Pixel);
    // Half of the stroke of 3 lies outside the outline, hence the 1.5: 380 - 256 - 1.5 = 122.5,
    // and anything from 121.5 to 123.5 passes.
    EXPECT_NEAR(tri.Collision->Rect.x, 380 - 256 - 1.5, 1.0);  // world x of the left edge
    // World y grows upwards, so the bottom edge is the smallest y: 128 - 215 - 1.5 = -88.5.
    EXPECT_NEAR(tri.Collision->Rect.y, 128 - 215 - 1.5, 1.0);  // world y of the bottom edge
    const auto m = levelbake::HitMask::FromCollision(*tri.Collision, file->Width, file->Height);
    EXPECT_EQ(m.Width(), tri.Collision->MaskWidth);
    // Mask row 0 is the bottom: full near the bottom, only the left edge near the top.
    EXPECT_TRUE(m.Get(m.Width() - 4, 2));
    // Column 2 near the top lies on the upright left side. The opposite corner, checked next, is
    // inside the box but beyond the slanted side, so a mask that merely filled its box would fail
    // there.
    EXPECT_TRUE(m.Get(2, m.Height() - 4));
    EXPECT_FALSE(m.Get(m.Width() - 4, m.Height() - 4));
    // The image layer's pivot sits at the centre of its drawn box.
    const auto& image = tri.Layers[0];
    EXPECT_EQ(image.Type, PhotoshopHog::LayerType::Image);
    // The middle of x 380..410 is 395, which gives world x 139; the middle of y 185..215 is 200,
    // which gives world y -72.
    EXPECT_NEAR(image.Position.x, 395 - 256, 1.0);
    EXPECT_NEAR(image.Position.y, 128 - 200, 1.0);

    // bee: hit area from its 40x40 mask layer, not its 30x30 image; the mask layer has no sprite.
    const auto& bee = GroupNamed(*file, "bee");
    ASSERT_TRUE(bee.Collision);
    EXPECT_EQ(bee.Collision->Rect.width, 40);
    EXPECT_EQ(bee.Collision->Rect.height, 40);
    EXPECT_EQ(bee.Layers.size(), 3u);
    // 40 x 40 = 1600, so every cell of the mask is set.
    EXPECT_EQ(levelbake::HitMask::FromCollision(*bee.Collision, file->Width, file->Height).Count(), 1600);
    for (const auto& l : bee.Layers)
        EXPECT_EQ(l.Sprite.empty(), l.Type == PhotoshopHog::LayerType::Mask)
            << PhotoshopHog::ToString(l.Type);

    // pizza: a Box collision stores no mask.
    const auto& pizza = GroupNamed(*file, "pizza");
    ASSERT_TRUE(pizza.Collision);
    EXPECT_EQ(pizza.Collision->Type, PhotoshopHog::CollisionType::Box);
    EXPECT_EQ(pizza.Collision->MaskLength, 0);
    EXPECT_TRUE(pizza.Collision->Mask.empty());
    EXPECT_FALSE(GroupNamed(*file, "table").Collision);

    // The writer gives back the very text it was read from.
    EXPECT_EQ(file->ToText(), Slurp(out.File("tiny.level.json")));

    // The baked texture holds exactly the atlas PNG's pixels.
    int pw = 0, ph = 0, tw = 0, th = 0;
    std::vector<std::uint8_t> png, tex;
    ASSERT_TRUE(levelbake::PngFile::Read(out.File("tiny.png"), pw, ph, png, error)) << error;
    ASSERT_TRUE(engine::BakedTexture::Read(out.File("tiny.tex"), tw, th, tex, error)) << error;
    EXPECT_EQ(pw, file->AtlasWidth);
    EXPECT_EQ(ph, file->AtlasHeight);
    // The pixels are flat byte runs, so equal vectors alone would not reveal a swapped width and
    // height; the sizes are compared as well.
    EXPECT_EQ(tw, pw);
    EXPECT_EQ(th, ph);
    EXPECT_TRUE(png == tex);
}

TEST(LevelBaker, SameInputGivesSameBytes) {
    // Separate folders, so the second bake cannot find or reuse files of the first.
    testing_support::TempDir a, b;
    std::string error;
    ASSERT_TRUE(LevelBaker::Bake(kFixtures + "/tiny/level.json", a.path(), error)) << error;
    ASSERT_TRUE(LevelBaker::Bake(kFixtures + "/tiny/level.json", b.path(), error)) << error;
    for (const char* name : {"tiny.level.json", "tiny.png", "tiny.tex"}) {
        // A missing file also reads as empty, and two missing files would compare equal below.
        EXPECT_FALSE(Slurp(a.File(name)).empty()) << name;
        EXPECT_EQ(Slurp(a.File(name)), Slurp(b.File(name))) << name;
    }
}

TEST(LevelBaker, BrokenLevelsFailNamingFileAndGroupAndLeaveNothing) {
    testing_support::TempDir work;
    std::string error;
    EXPECT_FALSE(LevelBaker::Bake(kFixtures + "/missing_source/level.json", work.File("out"), error));
    EXPECT_NE(
        error.find("missing_source/level.json: group \"guitar\": layer \"guitar\" (art.svg#guitar_missing)"),
        std::string::npos)
        << error;
    EXPECT_NE(error.find("no element \"guitar_missing\""), std::string::npos) << error;
    // The refused level must not leave a scene file that a later load could pick up.
    EXPECT_FALSE(fs::exists(work.File("out/missing_source.level.json")));

    // Variants of the good level made in a scratch copy.
    struct Case {
        const char* what;
        // Edits the parsed record in place and may add files to `dir`, the scratch level folder,
        // before the record is written there.
        std::function<void(nlohmann::json&, const std::string& dir)> breakIt;
        const char* expected;
    };
    // Groups[3] is "pizza" and Layers[0] its layer of the same name, which is why the expected
    // messages name them. Reordering the groups of the fixture breaks these indices.
    const Case cases[] = {
        {"missing svg file",
         [](nlohmann::json& j, const std::string&) {
             j["Groups"][3]["Layers"][0]["Source"] = "parts/gone.svg#pizza";
         },
         "group \"pizza\": layer \"pizza\" (parts/gone.svg#pizza): "},
        {"element draws nothing",
         [](nlohmann::json& j, const std::string& dir) {
             // The element exists, so the lookup by id succeeds and the refusal has to come from
             // the drawing being empty.
             std::ofstream(dir + "/empty.svg")
                 << R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="256"><g id="pizza"/></svg>)";
             j["Groups"][3]["Layers"][0]["Source"] = "empty.svg#pizza";
         },
         "group \"pizza\": layer \"pizza\" (empty.svg#pizza): draws nothing inside the picture"},
        {"artwork of the wrong size",
         [](nlohmann::json& j, const std::string& dir) {
             // Twice as wide as high, like the level, so only the size itself is wrong.
             std::ofstream(dir + "/big.svg")
                 << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="512"><rect id="r" width="9" height="9"/></svg>)";
             j["Groups"][3]["Layers"][0]["Source"] = "big.svg#r";
         },
         "the artwork is 1024x512, the level is 512x256"},
        {"id used twice",
         [](nlohmann::json& j, const std::string& dir) {
             // One of the two uses is a gradient inside defs, so the check has to count elements
             // that draw nothing themselves.
             std::ofstream(dir + "/twice.svg")
                 << R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="256"><defs><linearGradient id="pizza"/></defs><g id="pizza"><rect width="9" height="9"/></g></svg>)";
             j["Groups"][3]["Layers"][0]["Source"] = "twice.svg#pizza";
         },
         "twice.svg: id \"pizza\" is used by more than one element"},
        {"name differs from folder", [](nlohmann::json& j, const std::string&) { j["Name"] = "other"; },
         "Name \"other\" differs from the level folder \"tiny\""},
    };
    for (const Case& c : cases) {
        // The folder has to be called "tiny" to match the record's Name, or every case would run
        // into the name check that the last one is about. It is emptied on each pass so that an
        // SVG written by one case does not reach the next.
        const std::string dir = work.File("tiny");
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(kFixtures + "/tiny/art.svg", dir + "/art.svg");
        nlohmann::json j = nlohmann::json::parse(Slurp(kFixtures + "/tiny/level.json"));
        c.breakIt(j, dir);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the baker reads it.
        std::ofstream(dir + "/level.json") << j.dump(1);
        // Cleared so that a message from an earlier case cannot satisfy the checks below.
        error.clear();
        EXPECT_FALSE(LevelBaker::Bake(dir + "/level.json", work.File("out"), error)) << c.what;
        EXPECT_NE(error.find(dir + "/level.json: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LevelBaker, DamagedBakedTextureIsRefused) {
    testing_support::TempDir out;
    std::string error;
    ASSERT_TRUE(LevelBaker::Bake(kFixtures + "/tiny/level.json", out.path(), error)) << error;
    const std::string good = Slurp(out.File("tiny.tex"));
    std::string wrongSize = good;
    wrongSize[12] = 0x7f;  // height no longer matches the bands
    std::string badFrame = good;
    // Flips four bits of a byte near the end and keeps the length, so a size check alone cannot
    // notice it. The byte lies within the last 10, the stretch that the "cut in a frame" case
    // removes.
    badFrame[badFrame.size() - 5] ^= 0x55;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 24)},
        {"cut in a frame", good.substr(0, good.size() - 10)},
        {"height changed", wrongSize},
        {"frame damaged", badFrame},
    };
    for (const auto& [what, bytes] : cases) {
        std::ofstream(out.File("bad.tex"), std::ios::binary | std::ios::trunc) << bytes;
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        error.clear();
        EXPECT_FALSE(engine::BakedTexture::Read(out.File("bad.tex"), w, h, pixels, error)) << what;
        EXPECT_NE(error.find("bad.tex: "), std::string::npos) << what << ": " << error;
    }
}

TEST(LevelBaker, WarnsWhenTheGameWouldDrawInAnotherOrderThanTheArtwork) {
    // Its log capture is what the checks at the end read; the baking itself uses only `work`.
    testing_support::Harness harness;
    testing_support::TempDir work;
    fs::create_directories(work.File("tiny"));
    fs::copy_file(kFixtures + "/tiny/art.svg", work.File("tiny/art.svg"));
    nlohmann::json j = nlohmann::json::parse(Slurp(kFixtures + "/tiny/level.json"));
    // Only the record changes, while art.svg keeps its drawing order, so the two now disagree
    // about this one pair.
    std::swap(j["Groups"][5], j["Groups"][6]);  // item_04 before tumbler, the reverse of art.svg
    std::ofstream(work.File("tiny/level.json")) << j.dump(1);
    std::string error;
    // A differing order is no error: the bake has to succeed and report it through the log alone.
    ASSERT_TRUE(LevelBaker::Bake(work.File("tiny/level.json"), work.File("out"), error)) << error;
    EXPECT_TRUE(harness.log().ContainsFragment(engine::LogLevel::Warning,
                                               "group \"tumbler\": layer \"tumbler\" is drawn after group "
                                               "\"item_04\" in the game but before it in art.svg"));
    // Exactly one, so the swapped pair is reported once and the untouched groups cause no warnings
    // of their own.
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Warning), 1);
}

TEST(LevelBaker, ASceneFileWithNumbersNoPixelCanHoldIsRefused) {
    testing_support::TempDir out;
    std::string error;
    ASSERT_TRUE(LevelBaker::Bake(kFixtures + "/tiny/level.json", out.path(), error)) << error;
    const nlohmann::json good = nlohmann::json::parse(Slurp(out.File("tiny.level.json")));
    // Each call changes one value in a fresh copy of the good record, so a refusal can only come
    // from that value.
    const auto withValue = [&](const nlohmann::json::json_pointer& at, double v) {
        nlohmann::json j = good;
        j[at] = v;
        return j.dump();
    };
    using Ptr = nlohmann::json::json_pointer;
    struct Case {
        Ptr at;
        double value;
        const char* refusal;  // the field named and why
    };
    // Integer fields are refused by kind, the others by range. 1e40 and 1e300 exceed the largest
    // float, about 3.4e38; 3e9 would fit a float but is past 2147483647, the largest 32-bit signed
    // integer.
    const Case cases[] = {
        {Ptr("/Atlas/Sprites/0/Rect/2"), 1e40, "Atlas.Sprites[0].Rect[2]: expected an integer"},
        {Ptr("/Atlas/Sprites/0/Rect/0"), -1e40, "Atlas.Sprites[0].Rect[0]: expected an integer"},
        {Ptr("/Groups/1/Collision/Rect/2"), 1e40, "Groups[1].Collision.Rect[2]: number out of range"},
        {Ptr("/Groups/1/Collision/Rect/3"), 3e9, "Groups[1].Collision.Rect[3]: number out of range"},
        {Ptr("/Groups/1/Layers/0/Position/0"), 1e300, "Groups[1].Layers[0].Position[0]: number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.to_string());
        EXPECT_FALSE(LocationSceneFile::Parse(withValue(c.at, c.value), "tiny.level.json", "", error));
        // `error` is carried over from case to case, which is harmless as long as each refusal
        // names a different field, as they do here. A new case for a field already listed would
        // need it cleared first.
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
}
