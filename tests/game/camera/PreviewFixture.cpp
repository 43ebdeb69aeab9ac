/*
 * Builds a five-item level in a temporary folder, opens it on the play screen and turns method
 * calls into input events, so that a test can play it frame by frame. Open reads the option fields
 * a test has set beforehand, writes the scene file and atlas, builds the scene and fills in the
 * controller, camera and world pointers. The pointer helpers then put their event into the
 * engine's shared input state and step the harness once. Finds and Misses read the outcome back
 * from the harness log, so their counts run over the whole test.
 */
#include "tests/game/camera/PreviewFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Objects.h"
#include "game/common/GameOptions.h"
#include "game/common/HogRules.h"
#include "game/level/HogScene.h"
#include "game/level/LevelHooks.h"
#include "game/play/FlashlightPlay.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayScreen.h"
#include "game/profile/Profile.h"

namespace camera_test {

namespace {

// The five items: name, lower-left corner of the 40 x 40 hit box in world units.
struct Item {
    const char* name;
    int x, y;
};
constexpr Item kItems[] = {
    {"apple", -100, -50}, {"bell", 0, 20}, {"cup", 100, -80}, {"drum", -300, 100}, {"egg", 300, -150}};

// The sprite is placed by its centre but the hit box by its lower-left corner: apple at -100, -50
// gets its sprite at -80, -30.
std::string LevelJson(const std::string& id) {
    std::string groups;
    for (const Item& it : kItems) {
        const std::string n = it.name;
        const std::string cx = std::to_string(it.x + 20), cy = std::to_string(it.y + 20);
        if (!groups.empty()) groups += ",\n";
        groups += "{\"Name\":\"" + n + "\",\"ID\":\"" + n +
                  "\",\"GroupType\":\"Item\",\"Difficulty\":1,\"Variant\":0," +
                  "\"Layers\":[{\"Type\":\"Image\",\"Name\":\"" + n +
                  "\",\"Sprite\":\"item\",\"Position\":[" + cx + "," + cy + ",0],\"SortingOrder\":5}]," +
                  "\"Collision\":{\"Type\":\"Box\",\"Rect\":[" + std::to_string(it.x) + "," +
                  std::to_string(it.y) + ",40,40],\"MaskWidth\":0,\"MaskLength\":0,\"Mask\":[]}}";
    }
    // The atlas holds the 800-pixel background and, from column 804, one 40 x 40 sprite that all
    // the items share.
    return "{\"Format\":\"diffgame-location\",\"Version\":1,\"LocationID\":\"" + id +
           "\",\"Width\":800,\"Height\":400,"
           "\"Atlas\":{\"Image\":\"" +
           id +
           ".png\",\"Width\":848,\"Height\":400,\"PixelsPerUnit\":1,\"Sprites\":["
           "{\"Name\":\"background\",\"Rect\":[0,0,800,400]},{\"Name\":\"item\",\"Rect\":[804,0,40,40]}]},"
           "\"Background\":{\"Sprite\":\"background\"},\"Groups\":[" +
           groups + "]}";
}

void WriteLevel(const std::string& levels, const std::string& id) {
    const std::string folder = levels + "/" + id;
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the level is loaded.
    std::ofstream(folder + "/" + id + ".level.json") << LevelJson(id);
    engine::Texture atlas(848, 400, {0.4f, 0.7f, 0.4f, 1.f});
    // Rows 0 to 39 of the sprite's rect land on texture rows 399 to 360, as SetPixel counts rows
    // from the opposite edge.
    for (int y = 0; y < 40; ++y)
        for (int x = 804; x < 844; ++x) atlas.SetPixel(x, 399 - y, {0.9f, 0.2f, 0.2f, 1.f});
    atlas.Apply();
    ASSERT_TRUE(atlas.SavePng(folder + "/" + id + ".png"));
}

int CountLines(engine::LogCapture& log, const std::string& start) {
    int n = 0;
    // With position 0, rfind can match only at the start of a line, so a line that merely contains
    // the words is not counted.
    for (const std::string& text : log.Texts(engine::LogLevel::Info))
        if (text.rfind(start, 0) == 0) ++n;
    return n;
}

}  // namespace

// Runs before a derived SetUp, so a test class can still change these global settings before it
// calls Open. InverseMaxZoom 0.5 lets the camera size go from 200 down to 100.
PreviewFixture::PreviewFixture() {
    engine::Screen::Reset();
    engine::Input::Reset();
    game::LevelHooks::Reset();
    game::HogRules::UseZoom = true;
    game::HogRules::CanDragCamera = true;
    game::HogRules::InverseMaxZoom = 0.5f;
}

PreviewFixture::~PreviewFixture() {
    engine::Input::Reset();
    game::GameOptions::Reset();
}

void PreviewFixture::Open(bool mirror) {
    const std::string levels = dir.path() + "/levels";
    WriteLevel(levels, "tiny");
    game::LevelBaseConfig config;
    // With random choice off and every item required, exactly five remain to be found, as the
    // check further down expects.
    config.UseRandomItems = false;
    config.UseMirror = mirror;
    config.UseFlashlight = flashlight;
    for (const Item& it : kItems) config.RequiredItems.push_back(it.name);
    game::GameOptions::Set(0, config, "tiny");
    game::Profile::Data().Level = completedLevels;
    harness.BuildScene("Hog", [&](engine::Scene& scene) {
        play = game::PlayScreen::Build(scene, levels,
                                       std::string(DIFFGAME_SOURCE_DIR) + "/assets/levels/common", "tiny");
        if (play && withScreen) screen = game::PlayHud::Build(*play);
        if (play) game::FlashlightPlay::AddTo(scene, *play);
    });
    // Stops on a failed build before play is dereferenced.
    ASSERT_NE(play, nullptr);
    Idle();
    c1 = play->Controller.Get();
    c2 = play->Controller2.Get();
    ASSERT_TRUE(c1 && c2);
    cam1 = c1->CameraWorld.Get();
    cam2 = c2->CameraWorld.Get();
    world1 = play->LevelScene->World.Get();
    world2 = play->LevelScene->World2.Get();
    ASSERT_EQ(play->RemainingCount(), 5);
    harness.StepSeconds(1.0);  // the opening zoom-out settles
}

// The event goes in between BeginFrame and Step, so this one step handles it.
void PreviewFixture::Down(int id, engine::Vector2 p) {
    engine::Input::BeginFrame();
    if (id < 0)
        engine::Input::OnMouseButton(0, true, p);
    else
        engine::Input::OnTouch(id, engine::TouchPhase::Began, p);
    harness.Step();
}

void PreviewFixture::Move(int id, engine::Vector2 p) {
    engine::Input::BeginFrame();
    if (id < 0)
        engine::Input::OnMouseMove(p);
    else
        engine::Input::OnTouch(id, engine::TouchPhase::Moved, p);
    harness.Step();
}

void PreviewFixture::Up(int id, engine::Vector2 p) {
    engine::Input::BeginFrame();
    if (id < 0)
        engine::Input::OnMouseButton(0, false, p);
    else
        engine::Input::OnTouch(id, engine::TouchPhase::Ended, p);
    harness.Step();
}

void PreviewFixture::Wheel(engine::Vector2 p, float notches) {
    engine::Input::BeginFrame();
    // The mouse is moved first, so that the wheel turns over p.
    engine::Input::OnMouseMove(p);
    engine::Input::OnMouseWheel(notches);
    harness.Step();
}

void PreviewFixture::Idle(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Input::BeginFrame();
        harness.Step();
    }
}

int PreviewFixture::Finds() {
    return CountLines(harness.log(), "Found <");
}
int PreviewFixture::Misses() {
    return CountLines(harness.log(), "Miss at");
}

int PreviewFixture::TrackedPointers(const game::WorldController* c) const {
    int n = 0;
    for (const auto& p : c->Pointers()) n += p.Used ? 1 : 0;
    return n;
}

}  // namespace camera_test
