// bench_levelswitch [switches]: the game, headless at 1280x720, goes from a level's "next" (the level
// complete step that saves and launches the next level) through the clean-up scene to the next level's
// first playable frame, `switches` times (default 20). Each switch is timed twice: the work, with frames
// run back to back (the machine's cost), and as a player at 60 frames a second sees it (every frame
// takes its work time or 1/60 s, whichever is longer). In the same run the next level's atlas PNG is
// decoded with plain libpng as the baseline. Prints the medians, their ratios (goal: at most 2) and the
// resident memory after 2 and after all switches (goal: within 10 MB).
//
// The levels differ in size (their atlases alone hold 15 to 50 MB), so the memory figures are only
// comparable when the same level is on screen at both points: the switches go round the first
// `switches - 2` levels of the list (the level after switch n is n modulo that), which puts the level of
// switch 2 on screen again after the last one. The first music track decodes in the background and
// fills its buffer over several seconds; the first reading waits for that decode to end.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/PlainPng.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/audio/AudioPlayers.h"
#include "game/common/GameOptions.h"
#include "game/flow/ConsentManager.h"
#include "game/flow/Loader.h"
#include "game/play/LevelPlay.h"
#include "game/play/PlayScreen.h"
#include "game/play/ResultDialog.h"
#include "game/scenes/GameScenes.h"

using Clock = std::chrono::steady_clock;

namespace {

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Bench {
    int switches = 20;
    int done = 0;
    engine::WeakRef<game::ResultDialog> wrapped;  // the result dialog whose launch goes round the levels
    bool measuring = false;
    int waitFrames = 0;
    engine::WeakRef<game::LevelPlay> play;
    bool started = false;
    Clock::time_point frameStart = Clock::now();
    double seen = 0.0;  // the switch so far, as a player at 60 frames a second sees it
    int frames = 0;
    std::vector<double> switchMs, workMs, pngMs;
    std::vector<int> frameCounts;
    double work = 0.0;
    double rssAfter2 = 0.0, rssAfterAll = 0.0;
    std::string error;

    // Start of every frame: closes the previous frame's timing and drives the game.
    void Frame() {
        const auto now = Clock::now();
        const double last = std::chrono::duration<double, std::milli>(now - frameStart).count();
        frameStart = now;
        if (measuring) {
            seen += std::max(last, 1000.0 / 60.0);
            work += last;
            ++frames;
            if (started) Finish();
        }
        game::LevelPlay* current = game::LevelPlay::Instance();
        if (current && current != play.Get()) {
            play = current;
            started = false;
            current->StartedEvent.AddOnce([this] { started = true; });
        }
        if (!measuring && started && ++waitFrames > 10) Next();
    }
    void Next() {
        game::ResultDialog* result = game::ResultDialog::Instance();
        if (!result) {
            error = "no result dialog in the game scene";
            engine::Application::Quit();
            return;
        }
        if (wrapped.Get() != result) {
            wrapped = result;
            result->PlayLevel = [this, launch = result->PlayLevel](int) {
                if (launch) launch((done + 1) % std::max(1, switches - 2));
            };
        }
        measuring = true;
        started = false;
        seen = work = 0.0;
        frames = 0;
        // The won level's result, and continue at once.
        result->Show();
        result->OnPlay();
    }
    // The next level has drawn its first playable frame.
    void Finish() {
        measuring = false;
        waitFrames = 0;
        switchMs.push_back(seen);
        workMs.push_back(work);
        frameCounts.push_back(frames);
        const std::string id = game::GameOptions::LocationSceneName();
        const std::string png = game::PlayScreen::LevelsFolder() + "/" + id + "/" + id + ".png";
        std::vector<std::uint8_t> pixels;
        pngMs.push_back(bench::MedianMs(1, [&] {
            if (!bench::DecodeWithLibpng(png, pixels)) error = "libpng cannot read " + png;
        }));
        ++done;
        if (done == 2) {
            game::AudioPlayers::WaitForDecodes();
            rssAfter2 = ResidentMb();
        }
        if (done == switches) {
            rssAfterAll = ResidentMb();
            engine::Application::Quit();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Bench bench;
    if (argc > 1) bench.switches = std::max(4, std::atoi(argv[1]));

    char folder[] = "/tmp/diffgame-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_levelswitch: mkdtemp");
        return 1;
    }
    engine::DataFolder::Set(folder);
    engine::KeyValueStore::SetDefaultPath(std::string(folder) + "/store.db");
    game::Loader::StartFullScreen = false;
    game::Loader::TitleSeconds = 0.f;
    game::ConsentManager::PresetAnswer = true;
    game::RegisterGameScenes();

    engine::RunOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    options.fixedDt = 1.0 / 60.0;
    options.onStart = [&bench] {
        engine::GameLoop::AddSystem(engine::FramePhase::EarlyUpdate, [&bench] { bench.Frame(); });
        engine::SceneManager::LoadSceneImmediate(game::kFirstScene);
    };
    const int rc = engine::RunLoop(options);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (rc != 0 || !bench.error.empty() || bench.done < bench.switches) {
        std::fprintf(stderr, "bench_levelswitch: %s\n",
                     bench.error.empty() ? "the run ended early" : bench.error.c_str());
        return 1;
    }
    const double seen = bench::Median(bench.switchMs), work = bench::Median(bench.workMs);
    const double png = bench::Median(bench.pngMs);
    std::vector<double> frames(bench.frameCounts.begin(), bench.frameCounts.end());
    std::printf("bench_levelswitch: %d switches, 1280x720 headless, %.0f frames each\n", bench.switches,
                bench::Median(frames));
    std::printf("  switch work, next to the first playable frame: median %.1f ms\n", work);
    std::printf("  switch as seen at 60 fps: median %.1f ms\n", seen);
    std::printf("  baseline, libpng decode of the next level's atlas PNG: median %.1f ms\n", png);
    std::printf("  ratio work / libpng: %.2f, seen at 60 fps / libpng: %.2f (goal <= 2.0)\n", work / png,
                seen / png);
    std::printf(
        "  resident memory after 2 switches %.1f MB, after %d: %.1f MB, difference %+.1f MB (goal within "
        "10)\n",
        bench.rssAfter2, bench.switches, bench.rssAfterAll, bench.rssAfterAll - bench.rssAfter2);
    return 0;
}
