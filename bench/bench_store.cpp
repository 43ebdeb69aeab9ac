// Saved-data write cost: the median of one 2 KB value write plus flush, against the median of one
// 4 KB file write plus fsync measured in the same run on the same disk, and their ratio (goal: <= 3).
//
//   bench_store [--dir DIR] [--rounds N]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine cmd(argc, argv, {"dir", "rounds"});
    const fs::path dir = cmd.Has("dir") ? fs::path(cmd.Get("dir")) : fs::current_path() / "bench_store.tmp";
    // A missing or unparsable count falls back to 300 rounds.
    const int rounds = static_cast<int>(cmd.GetInt("rounds").value_or(300));
    fs::create_directories(dir);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

    engine::KeyValueStore store;
    if (!store.Open((dir / "bench.db").string())) {
        std::fprintf(stderr, "bench_store: could not open the store in %s\n", dir.c_str());
        return 1;
    }
    std::string value(2048, 'v');
    std::vector<double> storeTimes, fileTimes;
    const std::string filePath = (dir / "bench.bin").string();
    const std::string block(4096, 'f');

    // Both kinds of write alternate inside one loop, so a change in disk load during the run falls
    // on both medians alike.
    for (int i = 0; i < rounds; ++i) {
        // Varies the stored text between rounds: round 27 puts 'b' at index 27, and round 2048
        // wraps back to index 0.
        value[i % value.size()] = static_cast<char>('a' + i % 26);
        auto t0 = Clock::now();
        store.SetString("ProfileData", value);
        // The flush belongs to the timed span, as the fsync does below; without it the two sides
        // would not be comparable.
        store.Flush();
        storeTimes.push_back(Microseconds(Clock::now() - t0));

        t0 = Clock::now();
        // Truncating on open keeps the file at a single 4096-byte block however many rounds run.
        const int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A short write counts as a failure too, since its time would not stand for a full block.
        if (fd < 0 || ::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) ||
            ::fsync(fd) != 0) {
            std::fprintf(stderr, "bench_store: file write failed\n");
            return 1;
        }
        ::close(fd);
        fileTimes.push_back(Microseconds(Clock::now() - t0));
    }
    // The store is closed before its folder is deleted below.
    store.Close();
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing before the results are
    // printed.
    fs::remove_all(dir, ec);

    const double s = bench::Median(storeTimes), f = bench::Median(fileTimes);
    std::printf("store write 2 KB + flush : median %.1f us over %d rounds\n", s, rounds);
    std::printf("file write 4 KB + fsync  : median %.1f us over %d rounds\n", f, rounds);
    std::printf("ratio store / file       : %.2f (goal <= 3)\n", f > 0 ? s / f : 0.0);
    return 0;
}
