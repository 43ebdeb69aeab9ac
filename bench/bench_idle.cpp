// bench_idle [level] [seconds]: opens the game in a 1280x720 window on a level (default 5, one without a
// tutorial), lets its opening settle for 4 s, then measures the CPU time the whole process (every thread,
// the software GL rasteriser's included) uses over the next 10 s while nobody touches it. Prints that as
// a percentage of one core (goal: at most 5%). Without a DISPLAY it starts its own Xvfb server.
// The level's own life goes on meanwhile: the hint button's idle shake every 10 s is counted too.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// User plus system CPU seconds of a running process (all its threads), or -1.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // The command name may hold spaces: fields are counted from after its closing parenthesis.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) {
            stime = std::atof(field.c_str());
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string level = argc > 1 ? argv[1] : "5";
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10.0;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pid_t xvfb = -1;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        const int display = 90 + static_cast<int>(getpid() % 100);
        const std::string name = ":" + std::to_string(display);
        xvfb = Spawn({"Xvfb", name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        if (xvfb <= 0) {
            std::fprintf(stderr, "bench_idle: no DISPLAY and Xvfb could not be started\n");
            return 1;
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setenv("DISPLAY", name.c_str(), 1);
    }
    char folder[] = "/tmp/diffgame-idle-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_idle: mkdtemp");
        Stop(xvfb);
        return 1;
    }
    const pid_t game = Spawn({DIFFGAME_GAME, "--level", level, "--windowed", "--size", "1280x720",
                              "--data-dir", folder, "--no-analytics"});
    if (game <= 0) {
        std::fprintf(stderr, "bench_idle: the game could not be started\n");
        Stop(xvfb);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double before = CpuSeconds(game);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double after = CpuSeconds(game);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Stop(game);
    Stop(xvfb);
    std::filesystem::remove_all(folder);
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "bench_idle: the game ended before the measurement did\n");
        return 1;
    }
    std::printf("bench_idle: level %s, still, 1280x720 window, %.0f s: %.1f%%\n", level.c_str(), wall,
                100.0 * (after - before) / wall);
    return 0;
}
