// The real play screen of the first level at 1920x1080 and 2340x1080 with the update message open over
// it (veil, panel, title banner, picture, message, two buttons), drawn by the software renderer.
// Baseline, measured in the same run: a plain copy of a frame buffer of the same size.
// Also: the same screen without the dialog.
// Usage: bench_dialog [frame.png]  (writes the 1920x1080 frame with the dialog when a file name is given)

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
#include "game/common/GameOptions.h"
#include "game/localization/Localization.h"
#include "game/play/PlayScreen.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/ui/MessageBoxDialog.h"

using namespace engine;

namespace {

struct Figures {
    double withDialog = 0, without = 0, copy = 0;
};

bool Measure(int width, int height, int runs, Figures& out, const char* png) {
    GameLoop::ResetAll();
    Screen::SetSize(width, height);
    game::MetagameConfig config;
    if (!config.LoadSceneData(game::DataBase::SceneDataPath()) || config.Levels.empty()) return false;
    const game::LevelConfig& level = config.Levels.front();
    game::GameOptions::Set(0, level.Config, level.LocationID);
    bool built = false;
    SceneManager::BuildSceneImmediate(
        "Hog",
        [&](Scene& scene) {
            game::Localization::AddTo(scene);
            built = game::PlayScreen::Build(scene, game::PlayScreen::LevelsFolder(),
                                            game::PlayScreen::CommonFolder(), level.LocationID) != nullptr;
        },
        LoadSceneMode::Single);
    if (!built) return false;
    for (int i = 0; i < 90; ++i) GameLoop::RunFrame(1.0 / 60.0);  // the opening zoom

    auto device = SdlRenderDevice::CreateSoftware(width, height);
    if (!device) return false;
    auto draw = [&] { RenderSystem::DrawFrame(*device); };
    for (int i = 0; i < 5; ++i) draw();
    out.without = bench::MedianMs(runs, draw);

    game::MessageBoxDialog* box = game::MessageBoxDialog::Instance();
    if (!box) return false;
    box->ShowUpdate({});
    for (int i = 0; i < 60; ++i) GameLoop::RunFrame(1.0 / 60.0);  // fully open
    for (int i = 0; i < 5; ++i) draw();
    out.withDialog = bench::MedianMs(runs, draw);
    if (png) device->ReadPixels()->SavePng(png);

    std::vector<std::uint8_t> src(static_cast<std::size_t>(width) * height * 4, 7), dst(src.size());
    out.copy = bench::MedianMs(runs * 4, [&] {
        std::memcpy(dst.data(), src.data(), src.size());
        asm volatile("" : : "r"(dst.data()) : "memory");
    });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Error);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the play screen's players need no sound card here
    game::Profile::Data().Level = 9;        // every item of the picture on show
    const struct { int w, h; } sizes[] = {{1920, 1080}, {2340, 1080}};
    for (const auto& s : sizes) {
        Figures f;
        if (!Measure(s.w, s.h, 60, f, s.w == 1920 && argc > 1 ? argv[1] : nullptr)) {
            std::fprintf(stderr, "bench_dialog: the play screen of the first level could not be built\n");
            return 1;
        }
        std::printf("play screen %dx%d with the update message open: median %.3f ms (without it: %.3f ms)\n",
                    s.w, s.h, f.withDialog, f.without);
        std::printf("baseline: copy of a %dx%dx4 frame buffer: median %.3f ms\n", s.w, s.h, f.copy);
        std::printf("ratio: %.2fx (goal <= 8x); without the dialog %.2fx\n", f.withDialog / f.copy,
                    f.without / f.copy);
    }
    GameLoop::ResetAll();
    return 0;
}
