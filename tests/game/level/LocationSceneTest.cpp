// Location scene files: a small level loads into two pictures that share one atlas; broken files give
// an error naming the file and field, and leave nothing behind.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/level/HogPickAnimation.h"
#include "game/level/LocationSceneFile.h"
#include "game/level/LocationSceneLoader.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Json = nlohmann::json;
using game::LocationSceneLoader;

// A 64 x 32 picture: background, a bee with a shadow and a pixel mask whose bottom row hits, a box-shaped
// sun and a tree of scenery.
Json SampleLevel() {
    // The bee's mask is 40 x 3 = 120 bits, held in four 32-bit words. Row 0, the bottom one, takes
    // bits 0 to 39: the word -1 sets columns 0 to 31 and the 255 sets columns 32 to 39. The
    // remaining words are zero, so the two rows above are clear. The tests below rely on the group
    // order: tree 0, bee 1, sun 2.
    return Json::parse(R"({
      "Format": "diffgame-location", "Version": 1, "LocationID": "sample", "Width": 64, "Height": 32,
      "Atlas": { "Image": "sample.png", "Width": 64, "Height": 48,
        "Sprites": [
          { "Name": "background", "Rect": [0, 0, 64, 32] },
          { "Name": "bee", "Rect": [0, 32, 8, 6], "Pivot": [0.5, 0.5] },
          { "Name": "bee__shadow", "Rect": [8, 32, 8, 6] },
          { "Name": "sun", "Rect": [16, 32, 10, 10] },
          { "Name": "tree", "Rect": [32, 32, 12, 16] } ] },
      "Background": { "Sprite": "background" },
      "Groups": [
        { "Name": "tree", "ID": "", "GroupType": "Element", "Difficulty": 0, "Variant": 0,
          "Layers": [ { "Type": "Image", "Sprite": "tree", "Position": [20, -4], "SortingOrder": 1 } ] },
        { "Name": "bee", "ID": "bee", "GroupType": "Item", "Difficulty": 2, "Variant": 0, "Icon": "bee",
          "Layers": [
            { "Type": "Shadow", "Name": "bee__shadow", "Sprite": "bee__shadow", "Position": [-19, -10], "SortingOrder": 2 },
            { "Type": "Image", "Name": "bee", "Sprite": "bee", "Position": [-20, -9], "SortingOrder": 3 } ],
          "Collision": { "Type": "Pixel", "Rect": [-30, -12, 40, 3], "MaskWidth": 40, "MaskLength": 120,
                         "Mask": [-1, 255, 0, 0] } },
        { "Name": "sun", "ID": "sun", "GroupType": "Item", "Difficulty": 1, "Variant": 1,
          "Layers": [ { "Type": "Image", "Sprite": "sun", "Position": [25, 10], "SortingOrder": 4, "Material": "Add" } ],
          "Collision": { "Type": "Box", "Rect": [20, 5, 10, 10], "MaskWidth": 0, "MaskLength": 0, "Mask": [] } }
      ] })");
}

// Each test gets its own temporary assets folder: WriteLevel fills it and Load builds from it. The
// result and the scene stay in the fixture, so a test can also inspect what a failed load left
// behind.
class LocationSceneTest : public LevelFixture {
protected:
    // Writes a level folder with its atlas and the shipped common effects into a fresh assets folder.
    void WriteLevel(const Json& level, int atlasW = 64, int atlasH = 48) {
        // Folder, level file and atlas all carry the level id, and the atlas name matches the
        // Image entry of the sample.
        const fs::path dir = fs::path(assets.path()) / "levels" / "sample";
        fs::create_directories(dir);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before a test loads it.
        std::ofstream(dir / "sample.level.json") << level.dump(1);
        // The real image size is independent of the size written in the level file, which lets a
        // test make the two disagree.
        engine::Texture atlas(atlasW, atlasH, engine::Color::White());
        ASSERT_TRUE(atlas.SavePng((dir / "sample.png").string()));
        const fs::path common = fs::path(assets.path()) / "levels" / "common";
        // Copied only once, since a test may call WriteLevel repeatedly and a plain copy onto
        // existing files is an error; the level and atlas above are overwritten each time.
        if (!fs::exists(common))
            fs::copy(fs::path(DIFFGAME_SOURCE_DIR) / "assets" / "levels" / "common", common,
                     fs::copy_options::recursive);
    }
    std::string ScenePath() const { return LocationSceneLoader::ScenePath(assets.path(), "sample"); }
    // Builds the level into a new scene; returns whether it loaded.
    bool Load(std::string& error) {
        bool ok = false;
        // The scene is kept whether or not the build succeeded, so that tests can check that a
        // failed one has no root objects.
        scene = harness.BuildScene("sample", [&](engine::Scene& s) {
            ok = LocationSceneLoader::Build(s, assets.path(), "sample", &result, &error);
        });
        return ok;
    }

    testing_support::TempDir assets;
    LocationSceneLoader::Result result;
    engine::Scene* scene = nullptr;
};

TEST_F(LocationSceneTest, SmallLevelLoadsIntoTwoPicturesSharingOneAtlas) {
    WriteLevel(SampleLevel());
    std::string error;
    ASSERT_TRUE(Load(error)) << error;
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
    game::HogWorld* w1 = result.World.Get();
    game::HogWorld* w2 = result.World2.Get();
    ASSERT_TRUE(w1 && w2 && result.Registry);
    EXPECT_EQ(w1->gameObject()->layer(), 0);
    // Scenery counts as a group too: tree, bee and sun.
    ASSERT_EQ(w1->Groups.size(), 3u);
    ASSERT_EQ(w2->Groups.size(), 3u);
    // Both pictures hold the groups in the same order, and layer 8 has to reach the image objects
    // beneath the groups as well, not just the groups.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w1->Groups[i]->name(), w2->Groups[i]->name());
        EXPECT_EQ(w2->Groups[i]->gameObject()->layer(), 8);
        EXPECT_EQ(w2->Groups[i]->GetLayer(PhotoshopHog::LayerType::Image)->layer(), 8);
    }
    EXPECT_EQ(w1->BackSprite->texture(), w2->BackSprite->texture());
    // The file measures y from the top and the sprite from the bottom: 48 - 0 - 32 = 16. The bee's
    // icon below follows the same rule, 48 - 32 - 6 = 10.
    EXPECT_EQ(w1->BackSprite->rect(),
              engine::Rect(0.f, 16.f, 64.f, 32.f));  // atlas rows counted from the top

    game::HogGroup* bee = w1->GetItem("bee");
    ASSERT_NE(bee, nullptr);
    EXPECT_EQ(bee->GroupType(), PhotoshopHog::GroupType::Item);
    EXPECT_EQ(bee->Difficulty(), 2);
    // The group's position is that of its Image layer, (-20, -9), although the shadow at (-19,
    // -10) comes first in the file.
    EXPECT_EQ(bee->Position(), engine::Vector3(-20.f, -9.f, 0.f));
    EXPECT_EQ(bee->Icon(), w2->GetItem("bee")->Icon());
    EXPECT_EQ(bee->Icon()->rect(), engine::Rect(0.f, 10.f, 8.f, 6.f));
    EXPECT_EQ(bee->WorldRect(), engine::Rect(-30.f, -12.f, 40.f, 3.f));
    EXPECT_EQ(bee->HitDataWidth(), 40);
    EXPECT_EQ(bee->HitData().Data(), (std::vector<std::int32_t>{-1, 255, 0, 0}));
    EXPECT_NE(bee->GetLayer(PhotoshopHog::LayerType::Shadow), nullptr);
    EXPECT_FALSE(w1->HasItem("tree")) << "scenery has no item key";
    EXPECT_EQ(w1->GetItem("sun")->GetCollisionType(), PhotoshopHog::CollisionType::Box);
    // The layer's "Add" material in the file has to arrive as additive blending on the renderer.
    EXPECT_EQ(w1->GetItem("sun")
                  ->GetLayer(PhotoshopHog::LayerType::Image)
                  ->GetComponent<engine::SpriteRenderer>()
                  ->sharedMaterial()
                  ->blendMode,
              engine::BlendMode::Additive);

    // Switched on for the bee only, so the two lookups below are decided by its mask.
    bee->SetEnableCollision(true);
    // Measured from the rectangle's corner at (-30, -12), the point is 39.5 across and 0.5 up:
    // column 39 of row 0, bit 39, the last one set by the 255.
    EXPECT_EQ(w1->GetHogGroupAtWorld({9.5f, -11.5f}), bee) << "bottom row, last column";
    // This point is 1 across and 1.5 up: column 1 of row 1, bit 40 + 1 = 41, which is clear
    // although the point lies inside the rectangle.
    EXPECT_EQ(w1->GetHogGroupAtWorld({-29.f, -10.5f}), nullptr) << "top row is clear";
    // The mask has the single bit for layer 8, so the second camera leaves out the first picture
    // on layer 0.
    EXPECT_EQ(result.Registry->CameraWorld2->cullingMask, 1u << 8);
    EXPECT_EQ(w2->CameraWorld, result.Registry->CameraWorld2);
    EXPECT_TRUE(result.Registry->FoundTemplate && result.Registry->ObjectPick &&
                result.Registry->HighlightMat);
}

TEST_F(LocationSceneTest, LoadsIntoAnOpenSceneAndWakesTheWholeTree) {
    WriteLevel(SampleLevel());
    // The scene is built empty beforehand and the level goes in afterwards, outside the build
    // callback, so the three roots counted below all come from the loader.
    engine::Scene* open = harness.BuildScene("open", [](engine::Scene&) {});
    std::string error;
    ASSERT_TRUE(LocationSceneLoader::Build(*open, assets.path(), "sample", &result, &error)) << error;
    EXPECT_EQ(open->rootCount(), 3u);
    EXPECT_EQ(result.World->gameObject()->scene(), open);
    EXPECT_TRUE(result.World2->HasItem("bee")) << "the picture woke with its groups in place";
    // The registry must be reachable through its static accessor as soon as the build returns.
    EXPECT_EQ(game::LocationAPI::Instance(), result.Registry.Get());
}

TEST_F(LocationSceneTest, PickedItemPlaysItsClipAndItsMarksTurnGreenAtTheWin) {
    WriteLevel(SampleLevel());
    std::string error;
    ASSERT_TRUE(Load(error)) << error;
    game::HogWorld* w1 = result.World.Get();
    game::HogWorld* w2 = result.World2.Get();
    // The test wires the pictures itself. Only the first one is tapped below, so the mark expected
    // in the second has to come through this handler.
    w1->ItemPickedByNameEvent.Add(w2, &game::HogWorld::PickDoubleItemByIDHandler);
    // Both pictures listen for the win, since the green marks are checked in each of them at the
    // end.
    result.Registry->BeforeWinEvent.Add(w1, &game::HogWorld::BeforeWinHandler);
    result.Registry->BeforeWinEvent.Add(w2, &game::HogWorld::BeforeWinHandler);
    w1->EnableCollision("sun");
    w2->EnableCollision("sun");

    engine::Camera* camera = result.Registry->CameraWorld.Get();
    // (25, 10) is the middle of the sun's box, which spans 20 to 30 and 5 to 15. Going through the
    // camera keeps the test free of its scale.
    const engine::Vector3 tap = camera->WorldToScreenPoint({25.f, 10.f, 0.f});
    ASSERT_EQ(w1->PickItemByPosition(tap.XY()), w1->GetItem("sun"));
    // This pointer is read again after the clip has ended, so the image has to be switched off
    // then and not destroyed.
    engine::GameObject* image = w1->GetItem("sun")->GetLayer(PhotoshopHog::LayerType::Image);
    // A few frames are enough for the clip to have started without having finished; the full
    // second further down lets it run out.
    harness.Step(6);
    EXPECT_NE(image->transform().localScale().x, 1.f) << "the pick clip moves the image";
    // Stops the test if either mark is absent, because the lines below dereference both.
    ASSERT_TRUE(w1->FoundMarks[0] && w2->FoundMarks[0]);
    // The mark's children need layer 8 too, as the second camera draws nothing else.
    EXPECT_EQ(w2->FoundMarks[0]->FindChild("Yellow")->layer(), 8);
    harness.StepSeconds(1.0);
    EXPECT_FALSE(image->activeSelf());

    result.Registry->BeforeWin();
    harness.StepSeconds(1.0);
    for (game::HogWorld* w : {w1, w2}) EXPECT_TRUE(w->FoundMarks[0]->FindChild("Green")->activeSelf());
    EXPECT_EQ(harness.log().Count(LogLevel::Error), 0);
}

TEST_F(LocationSceneTest, BrokenFilesNameTheFileAndFieldAndLoadNothing) {
    // The edits are plain function pointers, so the lambdas in the table can't capture anything
    // and work only on the document they are given.
    struct Case {
        const char* what;
        void (*edit)(Json&);
        std::string message;  // after "<path>: "
    };
    // Each entry breaks one thing in a fresh sample. 120 bits need four 32-bit words, so erasing
    // one leaves 3; a length of 80 would cover only two rows of 40. 4294967295 has the same bits
    // as the valid -1 but doesn't fit a signed 32-bit word. In the last entry the sun takes the
    // bee's name while keeping its own ID, so the clash is found by name.
    const Case cases[] = {
        {"wrong type", [](Json& j) { j["Groups"][1]["Difficulty"] = "hard"; },
         "Groups[1].Difficulty: expected an integer, found a string"},
        {"missing field", [](Json& j) { j["Groups"][2].erase("ID"); }, "Groups[2].ID: missing"},
        {"mask shorter than its rectangle", [](Json& j) { j["Groups"][1]["Collision"]["Mask"].erase(3); },
         "Groups[1].Collision.Mask: expected 4 words, found 3"},
        {"mask rows too few", [](Json& j) { j["Groups"][1]["Collision"]["MaskLength"] = 80; },
         "Groups[1].Collision.MaskLength: expected 120 bits (40 x 3), found 80"},
        {"mask narrower", [](Json& j) { j["Groups"][1]["Collision"]["MaskWidth"] = 39; },
         "Groups[1].Collision.MaskWidth: expected 40 columns for a rectangle 40 wide, found 39"},
        {"unknown group type", [](Json& j) { j["Groups"][0]["GroupType"] = "Prop"; },
         "Groups[0].GroupType: \"Prop\" is not one of Element, Item"},
        {"unknown sprite", [](Json& j) { j["Groups"][2]["Layers"][0]["Sprite"] = "moon"; },
         "Groups[2].Layers[0].Sprite: no sprite named \"moon\" in the atlas"},
        {"second image layer", [](Json& j) { j["Groups"][1]["Layers"][0]["Type"] = "Image"; },
         "Groups[1].Layers[1].Type: a second Image layer"},
        {"word out of range", [](Json& j) { j["Groups"][1]["Collision"]["Mask"][0] = 4294967295u; },
         "Groups[1].Collision.Mask[0]: 4294967295 is out of range"},
        {"sprite outside the atlas",
         [](Json& j) {
             // The tree would end at 60 + 12 = 72 in an atlas 64 wide and at 40 + 16 = 56 in one
             // 48 high.
             j["Atlas"]["Sprites"][4]["Rect"] = {60, 40, 12, 16};
         },
         "Atlas.Sprites[4].Rect: lies outside the atlas"},
        {"atlas path", [](Json& j) { j["Atlas"]["Image"] = "../sample.png"; },
         "Atlas.Image: must be a file name in the level's folder"},
        {"other level", [](Json& j) { j["LocationID"] = "park"; },
         "LocationID: \"park\" differs from the level id \"sample\""},
        {"duplicate item key", [](Json& j) { j["Groups"][2]["Name"] = "bee"; },
         "Groups[2].Name: item key \"bee\" is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json level = SampleLevel();
        c.edit(level);
        WriteLevel(level);
        // The log is emptied for each case, so the error found below can't be left over from the
        // one before.
        harness.log().Clear();
        std::string error;
        EXPECT_FALSE(Load(error));
        // Compares the whole message, so a case also fails when a different check reports the
        // problem first.
        EXPECT_EQ(error, ScenePath() + ": " + c.message);
        EXPECT_TRUE(harness.log().Contains(LogLevel::Error, error));
        // Even the faults found deep in the groups must leave no half-built objects in the scene.
        EXPECT_EQ(scene->rootCount(), 0u);
    }
}

TEST_F(LocationSceneTest, UnreadableFilesAndAtlasesAreFailuresToo) {
    std::string error;
    // Nothing has been written yet, so the level file doesn't exist.
    EXPECT_FALSE(Load(error));
    // Searching backwards from position 0 is a test for a prefix; the text after the bracket is
    // left open.
    EXPECT_EQ(error.rfind(ScenePath() + ": cannot be read (", 0), 0u) << error;

    WriteLevel(SampleLevel());
    // Opening the stream empties the file, so only this unfinished object remains of the valid
    // level.
    std::ofstream(ScenePath()) << "{ \"Format\": ";
    EXPECT_FALSE(Load(error));
    EXPECT_EQ(error, ScenePath() + ": not a JSON document");

    // Writes a valid level file again and shrinks just the image, so the size check is the only
    // one left to fail.
    WriteLevel(SampleLevel(), 32, 32);
    EXPECT_FALSE(Load(error));
    EXPECT_EQ(error, ScenePath() + ": Atlas: the image is 32 x 32, the file says 64 x 48");
    EXPECT_EQ(scene->rootCount(), 0u);

    // Starts as true, so the false expected below has to come from the loader.
    bool ok = true;
    harness.BuildScene("bad", [&](engine::Scene& s) {
        // The id itself is refused, which is why the message quotes the id and not a file path.
        // This call passes no result object.
        ok = LocationSceneLoader::Build(s, assets.path(), "../x", nullptr, &error);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Level id not valid <../x>");
}

TEST_F(LocationSceneTest, APrefetchedLevelIsTheOneReadAndAnotherLevelIsReadAfresh) {
    WriteLevel(SampleLevel());
    // Prefetch and ReadLevel take the levels folder, whereas Build is given the assets folder
    // above it.
    const std::string levels = assets.path() + "/levels";
    // The level read ahead is the one taken, with its atlas.
    LocationSceneLoader::Prefetch(levels, "sample");
    LocationSceneLoader::LevelFiles read = LocationSceneLoader::ReadLevel(levels, "sample");
    ASSERT_TRUE(read.File && read.Atlas) << read.Problem;
    EXPECT_EQ(read.File->LocationID, "sample");
    EXPECT_EQ(read.Atlas->width(), 64);
    // A level asked for after another one was read ahead is read itself: a file changed since is seen,
    // and the stale read ahead is not handed out later either.
    LocationSceneLoader::Prefetch(levels, "sample");
    // Asking for a different level has to discard the sample read ahead just before, and the
    // failure must name the file of the level that was asked for.
    const LocationSceneLoader::LevelFiles other = LocationSceneLoader::ReadLevel(levels, "missing");
    EXPECT_FALSE(other.File);
    EXPECT_NE(other.Problem.find("missing.level.json"), std::string::npos) << other.Problem;
    // The file is broken only after the read ahead was requested. Had that older copy been kept,
    // the next read would succeed; the error shows that the file on disk was read again.
    std::ofstream(ScenePath()) << "{ \"Format\": ";
    read = LocationSceneLoader::ReadLevel(levels, "sample");
    EXPECT_FALSE(read.File);
    EXPECT_EQ(read.Problem, ScenePath() + ": not a JSON document");
}

}  // namespace
}  // namespace level_test
