// Kills the game (SIGKILL) at random moments while it wins levels and launches the next ones, and
// checks after every kill that the store opens, the saved profile reads, and its Level is not below the
// last level the game had saved before the kill.
//
// CI runs DIFFGAME_KILL_ROUNDS rounds (default 20); a deeper run by hand:
//   DIFFGAME_KILL_ROUNDS=300 build/release/tests/game/scenes/game_scenes_tests --gtest_filter='LaunchKill*'

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/SceneName.h"
#include "game/flow/ConsentManager.h"
#include "game/flow/Loader.h"
#include "game/level/HogScene.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/LevelPlay.h"
#include "game/play/ResultDialog.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileData.h"
#include "game/profile/ProfileXml.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/Harness.h"

namespace {

// The game, headless and without a display, winning each level as soon as it starts and continuing
// as soon as the result has opened. Each time a
// level scene opens, the Level just saved by its launch is written to the pipe. It never returns.
[[noreturn]] void Player(const std::string& dir, int fd) {
    engine::Log::SetConsoleEnabled(false);
    engine::GameLoop::ResetAll();
    engine::DataFolder::Set(dir);
    engine::KeyValueStore::SetDefaultPath(dir + "/store.db");
    game::Loader::StartFullScreen = false;
    game::Loader::TitleSeconds = 0.f;
    game::ConsentManager::PresetAnswer = true;
    game::RegisterGameScenes();
    engine::SceneManager::sceneLoaded().Add([fd](engine::Scene& scene) {
        if (scene.name() != game::SceneName::Hog) return;
        const std::string line = std::to_string(game::Profile::Data().Level) + "\n";
        if (write(fd, line.data(), line.size()) < 0) _exit(4);
        if (game::LevelPlay* play = game::LevelPlay::Instance())
            play->StartedEvent.AddOnce([] {
                if (game::GameDifferencesDialog* screen = game::GameDifferencesDialog::Instance())
                    screen->ResultEvent.AddOnce([] {
                        if (game::ResultDialog* result = game::ResultDialog::Instance()) result->OnPlay();
                    });
                if (game::HogScene* hog = game::HogScene::Instance()) hog->Win();
            });
    });
    engine::SceneManager::LoadSceneImmediate(game::kFirstScene);
    for (;;) engine::GameLoop::RunFrame(0.05);
}

int LastNumber(const std::string& text) {
    const auto end = text.find_last_of('\n');
    if (end == std::string::npos) return -1;
    const auto begin = text.find_last_of('\n', end - 1);
    return std::stoi(text.substr(begin == std::string::npos ? 0 : begin + 1, end));
}

int Rounds() {
    const char* env = std::getenv("DIFFGAME_KILL_ROUNDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 20;
}

// Waits up to `ms` for the first line from the game; true when it came.
bool WaitForLaunch(int fd, int ms, std::string& reported) {
    pollfd p{fd, POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (reported.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        reported.append(buf, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// Three rounds in four are killed while levels are won and launched (a random moment after the first
// launch), one in four somewhere in start-up, so the kills land at the same points on a fast machine
// and on a slow one.
TEST(LaunchKill, KillingTheGameWhileLevelsAreWonNeverLosesALevelNorBreaksTheStore) {
    testing_support::TempDir dir;
    const std::string store = dir.File("store.db");
    std::mt19937 rng(20261223);
    const int rounds = Rounds();
    int savedAtLeast = 0;
    int launches = 0;
    int startUpMs = 500;  // how long the last start took to its first launch
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Player(dir.path(), fds[1]);
        }
        close(fds[1]);
        std::string reported;
        if (round % 4 == 3) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, startUpMs)(rng)));
        } else {
            ASSERT_TRUE(WaitForLaunch(fds[0], 60000, reported)) << "no level was launched in round " << round;
            startUpMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - started)
                                             .count());
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own in round " << round;

        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            reported.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        launches += static_cast<int>(std::count(reported.begin(), reported.end(), '\n'));
        if (const int saved = LastNumber(reported); saved > savedAtLeast) savedAtLeast = saved;

        engine::LogCapture log;
        engine::KeyValueStore s;
        ASSERT_TRUE(s.Open(store)) << "round " << round;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "round " << round;
        const std::string text = s.GetString("ProfileData", "");
        if (text.empty()) {
            ASSERT_EQ(savedAtLeast, 0) << "the saved profile is gone in round " << round;
            continue;
        }
        game::ProfileData data;
        std::string error;
        ASSERT_TRUE(game::ProfileXml::Read(text, data, error)) << "round " << round << ": " << error;
        ASSERT_GE(data.Level, savedAtLeast) << "a saved level was lost in round " << round;
        savedAtLeast = data.Level;
        s.Close();
    }
    EXPECT_GE(launches, rounds / 2);  // levels were really launched and won between kills
    EXPECT_GT(savedAtLeast, 1);
}
