// bench_startup [runs]: starts the game headless at 1280x720 (a returning player: the consent choice
// and the profile are stored) and lets it present its first frame, the title, then exit; in the same
// run starts a minimal SDL2 program that makes the same surface and presents one cleared frame. Both
// are timed from the process start to its exit. Prints the medians and their ratio (goal: at most 3).

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"

extern char** environ;

namespace {

bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char folder[] = "/tmp/diffgame-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_startup: mkdtemp");
        return 1;
    }
    const std::vector<std::string> game = {DIFFGAME_GAME, "--headless", "--frames", "1", "--size", "1280x720",
                                           "--data-dir", folder, "--consent", "given"};
    const std::vector<std::string> baseline = {DIFFGAME_STARTUP_BASELINE};
    bool ok = Run(game) && Run(baseline);  // the first start and a warm file cache
    std::vector<double> gameMs, baseMs;
    for (int i = 0; ok && i < runs; ++i) {
        gameMs.push_back(bench::MedianMs(1, [&] { ok = ok && Run(game); }));
        baseMs.push_back(bench::MedianMs(1, [&] { ok = ok && Run(baseline); }));
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!ok) {
        std::fprintf(stderr, "bench_startup: a run failed\n");
        return 1;
    }
    const double g = bench::Median(gameMs), b = bench::Median(baseMs);
    std::printf("bench_startup: %d runs, headless 1280x720\n", runs);
    std::printf("  game, process start to the first presented frame (the title) and exit: median %.1f ms\n", g);
    std::printf("  baseline, a minimal SDL2 program presenting one cleared frame: median %.1f ms\n", b);
    std::printf("  ratio game / baseline: %.2f (goal <= 3.0)\n", g / b);
    return 0;
}
