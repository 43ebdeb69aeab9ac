// The cost of reporting one event: CustomAnalytics::Log with the five desktop receivers installed (the
// hub captures the event into the analytics queue; the analytics worker builds the parameters, calls
// four receivers and the journal writes their lines to analytics.jsonl meanwhile), against a plain
// append of the same bytes (the four JSON lines that call puts in the file) to a memory buffer, in the
// same run.
// Goal: the ratio of the medians stays at or below 3.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/AnalyticsReceivers.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"

namespace fs = std::filesystem;

int main() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const fs::path dir =
        fs::temp_directory_path() / ("diffgame-bench-analytics-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    engine::DataFolder::Set(dir.string());
    engine::KeyValueStore::SetDefaultPath((dir / "store.db").string());
    const std::string journalPath = (dir / engine::AnalyticsJournal::FileName).string();
    auto journal = engine::AnalyticsReceivers::InstallDesktop(journalPath);

    engine::SceneManager::BuildSceneImmediate("Loader", [](engine::Scene& scene) {
        auto* root = scene.CreateRoot("Loader");
        root->AddComponent<game::DataBase>()->MetagameConfig_.LoadSceneData(game::DataBase::SceneDataPath());
        auto* services = scene.CreateRoot("Services");
        services->AddComponent<game::AnalyticsManager>();
        services->AddComponent<game::AppMetricaManager>();
        services->AddComponent<game::AppsFlyerManager>();
        services->AddComponent<game::FacebookManager>();
    });
    game::Profile::Initialize();
    game::Profile::Data().Level = 6;
    game::FacebookManager::Instance->Initialize();
    game::FirebaseManager::Init = true;
    game::AnalyticsManager::Instance->Subscribe();

    // The event a level start reports, and the exact lines it adds to the file.
    auto report = [] {
        game::CustomAnalytics::Log("level_started", {"lvl", "7", "location_game_type", "Differences"});
    };
    std::string bytes;
    const auto parameters = game::AnalyticsManager::CommonParameters(
        std::vector<std::string_view>{"lvl", "7", "location_game_type", "Differences"});
    for (const char* receiver : {"social", "engine", "app_metrics", "analytics"})
        engine::AnalyticsJournal::FormatLine(
            {receiver, false, "level_started", parameters, std::nullopt, 0.f}, bytes);

    // Events come a few at a time (a frame reports a handful at most): bursts of calls, each followed,
    // outside the timing, by the worker catching up, as it does between frames.
    constexpr int burst = 8, bursts = 400, rounds = 21;
    constexpr int calls = burst * bursts;
    std::string memory;
    memory.reserve(engine::AnalyticsJournal::DefaultMaxBytes + bytes.size());
    std::vector<double> logMs, appendMs;
    for (int r = 0; r < rounds; ++r) {
        double logTotal = 0, appendTotal = 0;
        for (int b = 0; b < bursts; ++b) {
            logTotal += bench::MedianMs(1, [&] {
                for (int i = 0; i < burst; ++i) report();
            });
            appendTotal += bench::MedianMs(1, [&] {
                for (int i = 0; i < burst; ++i) {
                    if (memory.size() + bytes.size() > engine::AnalyticsJournal::DefaultMaxBytes)
                        memory.clear();
                    memory.append(bytes);
                }
            });
            engine::AnalyticsQueue::Flush();
        }
        journal->Flush();
        logMs.push_back(logTotal);
        appendMs.push_back(appendTotal);
    }
    const double logNs = bench::Median(logMs) * 1e6 / calls;
    const double appendNs = bench::Median(appendMs) * 1e6 / calls;
    engine::SceneManager::Shutdown();
    engine::AnalyticsReceivers::Uninstall();
    journal.reset();
    const auto written = fs::exists(journalPath) ? fs::file_size(journalPath) : 0;

    std::printf("bench_analytics: one Log call with five receivers (%zu bytes in four lines)\n",
                bytes.size());
    std::printf("  Log                          %8.1f ns\n", logNs);
    std::printf("  append to a memory buffer    %8.1f ns\n", appendNs);
    std::printf("  ratio                        %8.2f (goal <= 3)\n", logNs / appendNs);
    std::printf("  ten events in one frame: %.1f us, %.3f%% of a 60 fps frame\n", logNs * 10 / 1000,
                logNs * 10 / (1e9 / 60) * 100);
    std::printf("  analytics.jsonl after the run: %ju bytes (rotated at 1 MB); reports dropped: %ju\n",
                static_cast<std::uintmax_t>(written),
                static_cast<std::uintmax_t>(engine::AnalyticsQueue::Dropped()));
    game::Profile::Release();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
