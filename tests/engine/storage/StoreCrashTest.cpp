// Kills a process that writes to the store in a loop, 200 times, and checks after every kill that
// the store opens, and that the last value the writer reported as flushed is there (or a newer one).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/Harness.h"

using engine::KeyValueStore;

namespace {

// The writer: each round sets a counter and a 2 KB value carrying the same number, flushes, then
// reports the number on the pipe. It never returns.
[[noreturn]] void Writer(const std::string& path, int fd, long start) {
    KeyValueStore s;
    s.Open(path);
    const std::string pad(2000, 'p');
    for (long i = start;; ++i) {
        s.SetString("counter", std::to_string(i));
        s.SetString("blob", std::to_string(i) + ":" + pad);
        s.SetString("scratch", std::to_string(i));
        if (!s.Flush()) _exit(3);
        const std::string line = std::to_string(i) + "\n";
        if (write(fd, line.data(), line.size()) < 0) _exit(4);
    }
}

long LastNumber(const std::string& text) {
    const auto end = text.find_last_of('\n');
    if (end == std::string::npos) return -1;
    const auto begin = text.find_last_of('\n', end - 1);
    return std::stol(text.substr(begin == std::string::npos ? 0 : begin + 1, end));
}

}  // namespace

TEST(StoreCrash, KillNineNeverLosesAFlushedValueNorBreaksTheFile) {
    testing_support::TempDir dir;
    const std::string path = dir.File("store.db");
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayMs(0, 12);
    long expectedAtLeast = 0;
    constexpr int kKills = 200;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Writer(path, fds[1], expectedAtLeast + 1);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own in round " << round;

        std::string reported;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            reported.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        const long flushed = LastNumber(reported);
        if (flushed > 0) expectedAtLeast = flushed;

        engine::LogCapture log;
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path)) << "round " << round;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "round " << round;
        const std::string counter = s.GetString("counter", "0");
        const long stored = std::stol(counter);
        ASSERT_GE(stored, expectedAtLeast) << "a flushed value was lost in round " << round;
        // A commit is all or nothing: the blob carries the same number as the counter.
        const std::string blob = s.GetString("blob", "0:");
        ASSERT_EQ(blob.substr(0, blob.find(':')), counter) << "round " << round;
        expectedAtLeast = stored;
        s.Close();
    }
    EXPECT_GT(expectedAtLeast, kKills / 4);  // the writer made real progress between kills
}
