// bench_startup [runs]: starts the game headless at 1280x720 (a returning player: the consent choice
// and the profile are stored) and lets it present its first frame, the title, then exit; in the same
// run starts a minimal SDL2 program that makes the same surface and presents one cleared frame. Both
// are timed from the process start to their first presented frame. Prints the medians and their ratio
// (goal: at most 3).

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"

extern char** environ;

namespace {

// Starts the program and returns the milliseconds from the start to its first presented frame (it
// signals it on DIFFGAME_FIRST_FRAME_FD), or -1 when it fails; the program's exit is waited for but not
// timed.
double Run(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    setenv("DIFFGAME_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    close(fds[1]);
    char byte = 0;
    const bool signalled = spawned && read(fds[0], &byte, 1) == 1;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);
    int status = 0;
    if (spawned) waitpid(pid, &status, 0);
    return signalled && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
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
    const std::vector<std::string> game = {DIFFGAME_GAME, "--headless", "--frames", "1",         "--size",
                                           "1280x720",    "--data-dir", folder,     "--consent", "given"};
    const std::vector<std::string> baseline = {DIFFGAME_STARTUP_BASELINE};
    bool ok = Run(game) >= 0 && Run(baseline) >= 0;  // the first start, and a warm file cache
    std::vector<double> gameMs, baseMs;
    for (int i = 0; ok && i < runs; ++i) {
        gameMs.push_back(Run(game));
        baseMs.push_back(Run(baseline));
        ok = gameMs.back() >= 0 && baseMs.back() >= 0;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!ok) {
        std::fprintf(stderr, "bench_startup: a run failed\n");
        return 1;
    }
    const double g = bench::Median(gameMs), b = bench::Median(baseMs);
    std::printf("bench_startup: %d runs, headless 1280x720\n", runs);
    std::printf("  game, process start to the first presented frame (the title): median %.1f ms\n", g);
    std::printf("  baseline, a minimal SDL2 program presenting one cleared frame: median %.1f ms\n", b);
    std::printf("  ratio game / baseline: %.2f (goal <= 3.0)\n", g / b);
    return 0;
}
