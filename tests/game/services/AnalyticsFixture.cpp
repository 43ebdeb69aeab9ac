/*
 * Builds the game state that the analytics checks run in and reads back what reached the five
 * recording receivers. SetUp installs the doubles first, then the scene, profile and SDK
 * readiness, and ends by dropping whatever start-up reported, so a test begins with empty
 * recorders. Reports travel through a queue, so the readers flush it before looking at a recorder.
 * The clock is replaced by a fixed one, which TearDown removes together with the receivers and the
 * profile.
 */
#include "tests/game/services/AnalyticsFixture.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/AnalyticsReceivers.h"
#include "game/common/Globals.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/DontDestroy.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"

namespace analytics_test {

// These texts are the first part of each Trail entry, so the expected trails in the tests depend
// on them. The "?" is reached only by a value outside the enumerators.
const char* ReceiverName(Receiver r) {
    switch (r) {
        case Receiver::Analytics:
            return "analytics";
        case Receiver::AppMetrics:
            return "app_metrics";
        case Receiver::Social:
            return "social";
        case Receiver::Engine:
            return "engine";
        case Receiver::Attribution:
            return "attribution";
    }
    return "?";
}

void AnalyticsFixture::SetUp() {
    // Ownership moves to the SDK's current instance, and the fixture keeps only a raw pointer to
    // it. The pointer must be taken before the move, which leaves the unique_ptr empty.
    auto install = [](auto& raw, auto setCurrent) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(raw)>>;
        auto fake = std::make_unique<T>();
        raw = fake.get();
        setCurrent(std::move(fake));
    };
    install(analytics, [](auto p) { engine::AnalyticsSdk::SetCurrent(std::move(p)); });
    install(appMetrics, [](auto p) { engine::AppMetricsSdk::SetCurrent(std::move(p)); });
    install(social, [](auto p) { engine::SocialSdk::SetCurrent(std::move(p)); });
    install(engineAnalytics, [](auto p) { engine::EngineAnalytics::SetCurrent(std::move(p)); });
    install(attribution, [](auto p) { engine::AttributionSdk::SetCurrent(std::move(p)); });

    SetGlobalTime(1000.0);
    harness.BuildScene("Loader", [this](engine::Scene& scene) {
        auto* root = scene.CreateRoot("Loader");
        // The configuration has to be loaded here, because the level list is read straight after
        // the scene is built.
        root->AddComponent<game::DataBase>()->MetagameConfig_.LoadSceneData(game::DataBase::SceneDataPath());
        services = scene.CreateRoot("Services");
        services->AddComponent<game::DontDestroy>();
        services->AddComponent<game::AnalyticsManager>();
        services->AddComponent<game::AppMetricaManager>();
        services->AddComponent<game::AppsFlyerManager>();
        services->AddComponent<game::FacebookManager>();
    });
    // Tests use the size of the level list as the "all completed" level and count on lower ones
    // such as 7 falling short of it. A fatal failure here skips the test body, but TearDown still
    // runs.
    ASSERT_GE(game::DataBase::MetagameConfig().Levels.size(), 20u);
    game::Profile::Release();
    game::Profile::Initialize();
    // With the first launch at zero, a global time is also the number of seconds since the first
    // launch.
    game::Profile::Data().FirstLaunch = 0.f;
    game::FirebaseManager::Reset();
    game::FirebaseManager::CheckDependencies();
    analytics->CompleteCheck(engine::DependencyStatus::Available);
    game::FacebookManager::Instance->Initialize();
    social->CompleteInit();
    game::AnalyticsManager::Instance->Subscribe();
    harness.Step();  // Start: the attribution SDK's ad-revenue module
    ClearCalls();
}

void AnalyticsFixture::TearDown() {
    engine::AnalyticsReceivers::Uninstall();
    game::FirebaseManager::Reset();
    game::Profile::Release();
    engine::DateTime::SetSource(nullptr);
}

void AnalyticsFixture::SetGlobalTime(double globalSeconds) {
    const double local = game::Globals::InitialTime() + globalSeconds;
    // The value is captured once, so time stands still until the next call; stepping the harness
    // does not advance it.
    engine::DateTime::SetSource([local] { return local; });
}

engine::AnalyticsRecorder& AnalyticsFixture::Calls(Receiver r) {
    engine::AnalyticsQueue::Flush();
    switch (r) {
        case Receiver::Analytics:
            return *analytics;
        case Receiver::AppMetrics:
            return *appMetrics;
        case Receiver::Social:
            return *social;
        case Receiver::Engine:
            return *engineAnalytics;
        case Receiver::Attribution:
            return *attribution;
    }
    return *analytics;
}

std::vector<std::string> AnalyticsFixture::Trail() const {
    struct Item {
        std::uint64_t sequence;
        std::string text;
    };
    std::vector<Item> items;
    engine::AnalyticsQueue::Flush();
    const std::pair<const engine::AnalyticsRecorder*, Receiver> all[] = {
        {analytics, Receiver::Analytics},
        {appMetrics, Receiver::AppMetrics},
        {social, Receiver::Social},
        {engineAnalytics, Receiver::Engine},
        {attribution, Receiver::Attribution}};
    for (auto [recorder, r] : all)
        for (const auto& c : recorder->calls)
            items.push_back({c.sequence, std::string(ReceiverName(r)) + ":" + c.operation + ":" + c.name});
    // Items were gathered receiver by receiver, so the sequence number is what restores the order
    // across them.
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.sequence < b.sequence; });
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i.text);
    return out;
}

void AnalyticsFixture::ClearCalls() {
    // Reports still queued must land before the recorders are emptied, or they would show up among
    // the next calls.
    engine::AnalyticsQueue::Flush();
    for (auto r : {Receiver::Analytics, Receiver::AppMetrics, Receiver::Social, Receiver::Engine,
                   Receiver::Attribution})
        Calls(r).calls.clear();
}

}  // namespace analytics_test
