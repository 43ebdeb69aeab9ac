// The real play screen of the first level at 1920x1080: both pictures, the HUD (divider, level and star
// panel, pause, shop, hint button with its badge), one difference found (its marks in both pictures, a
// star lit) and a hint's effect on screen, drawn by the software renderer. Baseline, measured in the same
// run: a plain copy of a 1920x1080x4 frame buffer. The frames are timed after the screen's sounds have
// decoded in the background.
// Usage: bench_playframe [frame.png]  (writes the measured frame when a file name is given)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioPlayers.h"
#include "game/common/GameOptions.h"
#include "game/level/HogScene.h"
#include "game/localization/Localization.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/LevelPlay.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayScreen.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"

using namespace engine;

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Error);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the play screen's players need no sound card here
    game::Profile::Data().Level = 9;        // every item of the picture on show, no tutorial
    constexpr int kWidth = 1920, kHeight = 1080, kRuns = 60;
    Screen::SetSize(kWidth, kHeight);
    game::MetagameConfig config;
    if (!config.LoadSceneData(game::DataBase::SceneDataPath()) || config.Levels.empty()) return 1;
    const game::LevelConfig& level = config.Levels.front();
    game::GameOptions::Set(0, level.Config, level.LocationID);
    game::GameDifferencesDialog* screen = nullptr;
    SceneManager::BuildSceneImmediate(
        "Hog",
        [&](Scene& scene) {
            game::Localization::AddTo(scene);  // the HUD's texts, as the game scene has them
            game::LevelPlay* play = game::PlayScreen::Build(
                scene, game::PlayScreen::LevelsFolder(), game::PlayScreen::CommonFolder(), level.LocationID);
            if (play) screen = game::PlayHud::Build(*play);
        },
        LoadSceneMode::Single);
    if (!screen) {
        std::fprintf(stderr, "bench_playframe: the play screen of the first level could not be built\n");
        return 1;
    }
    for (int i = 0; i < 90; ++i) GameLoop::RunFrame(1.0 / 60.0);  // the opening zoom
    game::HogScene* scene = game::HogScene::Instance();
    const auto& items = scene->UIItems();
    if (items.size() < 2 || !items[0]) return 1;
    scene->CollectItem(items[0]->ID);  // one found: marks in both pictures, a star
    screen->OnHint();                  // the hint's effect over the next one, the camera on its way
    for (int i = 0; i < 50; ++i) GameLoop::RunFrame(1.0 / 60.0);

    // The screen's sound effects and first music track decode on a worker from the second frame on
    // (the track for several seconds); the frames are timed once that is done, so that a bench pinned to
    // one core times the drawing and not the decoder's turns.
    game::AudioPlayers::WaitForDecodes();

    auto device = SdlRenderDevice::CreateSoftware(kWidth, kHeight);
    if (!device) return 1;
    auto draw = [&] { RenderSystem::DrawFrame(*device); };
    for (int i = 0; i < 5; ++i) draw();
    const double frame = bench::MedianMs(kRuns, draw);
    if (argc > 1) device->ReadPixels()->SavePng(argv[1]);

    std::vector<std::uint8_t> src(static_cast<std::size_t>(kWidth) * kHeight * 4, 7), dst(src.size());
    const double copy = bench::MedianMs(kRuns * 4, [&] {
        std::memcpy(dst.data(), src.data(), src.size());
        asm volatile("" : : "r"(dst.data()) : "memory");
    });
    std::printf("play screen %dx%d (both pictures, HUD, a found difference, a hint): median %.3f ms\n",
                kWidth, kHeight, frame);
    std::printf("baseline: copy of a %dx%dx4 frame buffer: median %.3f ms\n", kWidth, kHeight, copy);
    std::printf("ratio: %.2fx (goal <= 8x)\n", frame / copy);
    GameLoop::ResetAll();
    return 0;
}
