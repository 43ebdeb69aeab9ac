/*
 * Sends analytics events when counts, elapsed time or ad revenue call for them. CheckDependencies
 * runs first, and its answer opens the gate that Ready tests at the top of each reporting method;
 * what is reported before that is dropped, not kept for later. Level and video reports depend on
 * the count passed in, while LogRetention also reads and updates LastRetentionDay in the profile.
 */
#include "game/services/FirebaseManager.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "game/common/Globals.h"
#include "game/profile/Profile.h"

namespace game {

namespace {

bool Ready() {
    return FirebaseManager::Init.load(std::memory_order_acquire);
}

// Retention days: (exclusive window of seconds since the first launch, highest day reported before, day).
struct RetentionWindow {
    float after, before;
    int minLastDay, maxLastDay;
    int day;
    const char* event;
};
// The windows do not overlap, so one call reports at most one day. The first row needs a stored
// day of exactly 0, while the others accept any day up to their maximum, so missed days do not
// block later ones. Someone with 0 stored who returns at 600000 seconds gets "retention_7"
// directly.
constexpr RetentionWindow kRetention[] = {
    {43200.f, 172800.f, 0, 0, 1, "retention_1"},
    {388800.f, 518400.f, INT_MIN, 1, 5, "retention_5"},
    {561600.f, 691200.f, INT_MIN, 5, 7, "retention_7"},
    {2548800.f, 2678400.f, INT_MIN, 7, 30, "retention_30"},
};

}  // namespace

void FirebaseManager::CheckDependencies() {
    // The SDK waits for its check before it is destroyed, so the answer may use it.
    engine::AnalyticsSdk* sdk = &engine::AnalyticsSdk::Current();
    sdk->CheckDependencies([sdk](engine::DependencyStatus status) {
        if (status != engine::DependencyStatus::Available) {
            engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                               engine::DependencyStatusName(status));
            return;
        }
        App = sdk->DefaultApp();
        // Stored after App on purpose: this release pairs with the acquire in Ready, so a thread
        // that sees true also sees App. Swapping the two lines would break that.
        Init.store(true, std::memory_order_release);
    });
}

float FirebaseManager::SecondsSinceFirstLaunch() {
    return Globals::GetGlobalTime() - Profile::Data().FirstLaunch;
}

void FirebaseManager::LogLevelChange(int level) {
    if (!Ready()) return;
    // Compared for equality, so a count that jumps from 4 to 6 never reports 5, and passing the
    // same count twice sends the event twice.
    if (level == 1 || level == 5 || level == 10 || level == 50)
        engine::AnalyticsQueue::LogEvent("level_" + std::to_string(level) + "_completed");
    if ((level == 12 || level == 25 || level == 39) && SecondsSinceFirstLaunch() < 86400.f)
        engine::AnalyticsQueue::LogEvent("first_day_start_level_" + std::to_string(level));
}

void FirebaseManager::LogRewardedWatched(int rewardedCount) {
    if (!Ready()) return;
    if (rewardedCount == 1 || rewardedCount == 5 || rewardedCount == 20)
        engine::AnalyticsQueue::LogEvent("rewarded_" + std::to_string(rewardedCount) + "_completed");
}

void FirebaseManager::LogRewardedClicked(int clickedCount) {
    if (!Ready()) return;
    if (clickedCount == 1 || clickedCount == 2 || clickedCount == 3 || clickedCount == 5 ||
        clickedCount == 10)
        engine::AnalyticsQueue::LogEvent("ad_click_" + std::to_string(clickedCount));
}

void FirebaseManager::LogRetention() {
    if (!Ready()) return;
    const float t = SecondsSinceFirstLaunch();
    ProfileData& data = Profile::Data();
    for (const auto& w : kRetention) {
        if (t > w.after && t < w.before && data.LastRetentionDay >= w.minLastDay &&
            data.LastRetentionDay <= w.maxLastDay) {
            engine::AnalyticsQueue::LogEvent(w.event);
            // Closes this window for later calls: once 1 is stored, the first row's maximum of 0
            // no longer fits, so a second run on the same day reports nothing.
            data.LastRetentionDay = w.day;  // saved with the next profile save
        }
    }
}

void FirebaseManager::ReportRevenue(double revenue, std::string_view countryCode,
                                    std::string_view networkName, std::string_view adUnitIdentifier,
                                    std::string_view placement) {
    if (!Ready()) return;
    engine::AnalyticsParameters p;
    p.Set(engine::AnalyticsSdk::ParameterValue, revenue);
    // The currency is fixed and the amount goes out unconverted, so callers must pass US dollars.
    p.Set(engine::AnalyticsSdk::ParameterCurrency, "USD");
    p.Set("location", countryCode);
    p.Set("networkName", networkName);
    p.Set("adUnitIdentifier", adUnitIdentifier);
    p.Set("placement", placement);
    engine::AnalyticsQueue::LogEvent(engine::AnalyticsSdk::EventPurchase, p);
}

void FirebaseManager::Reset() {
    Init.store(false);
    App.reset();
}

}  // namespace game
