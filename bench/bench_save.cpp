// Saving the player profile (Profile::Save(true): XML document, store write, durable flush) against
// the floor of any durable save: one 4 KB file write plus fsync, measured in the same run and folder.
// Goal: the ratio of the medians stays at or below 3.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Profile.h"

namespace fs = std::filesystem;

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const fs::path dir =
        fs::temp_directory_path() / ("diffgame-bench-save-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    engine::DataFolder::Set(dir.string());
    engine::KeyValueStore::SetDefaultPath((dir / "store.db").string());

    game::Profile::Initialize();
    game::Profile::Data().PlayerID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    game::Profile::Data().Region = "English";
    const int runs = 200;
    for (int i = 0; i < 10; ++i) game::Profile::Save(true);  // warm-up: the store file and its journal exist

    std::vector<double> save, file;
    const std::string block(4096, 'x');
    const std::string filePath = (dir / "block.bin").string();
    for (int i = 0; i < runs; ++i) {
        game::Profile::Data().Level = i;
        double t = Now();
        game::Profile::Save(true);
        save.push_back(Now() - t);

        t = Now();
        const int fd = open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()) ||
            fsync(fd) != 0) {
            std::fprintf(stderr, "bench_save: cannot write %s\n", filePath.c_str());
            return 1;
        }
        close(fd);
        file.push_back(Now() - t);
    }
    const std::size_t docBytes = game::Profile::StoredText().size();
    game::Profile::Release();
    engine::KeyValueStore::SetDefaultPath("");
    std::error_code ec;
    fs::remove_all(dir, ec);

    const double s = bench::Median(save) * 1e6;
    const double f = bench::Median(file) * 1e6;
    std::printf("bench_save: %d runs, profile document %zu bytes\n", runs, docBytes);
    std::printf("  Profile.Save(true)        median %8.1f us\n", s);
    std::printf("  4 KB file write + fsync   median %8.1f us\n", f);
    std::printf("  ratio %.2f (goal <= 3)\n", s / f);
    return 0;
}
