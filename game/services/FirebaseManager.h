#pragma once
// The analytics SDK's own reports: retention days, level and rewarded-video milestones and ad revenue.
// Every report is dropped until the SDK's dependency check has said it is ready (Init).
//
// The check's answer may come on another thread; it only stores App and then sets Init, so code on the
// main thread that reads Init and finds it set also sees App.

#include <atomic>
#include <memory>
#include <string_view>

#include "engine/sdk/AnalyticsSdk.h"

namespace game {

class FirebaseManager {
public:
    /// The SDK's application object, stored when the check succeeds.
    static inline std::shared_ptr<const engine::AnalyticsApp> App;
    /// The SDK is ready; set once by the dependency check's answer.
    static inline std::atomic<bool> Init{false};

    /// Starts the dependency check (start-up): on success stores App and sets Init; otherwise logs an
    /// error naming the status, and the SDK stays off for the run.
    static void CheckDependencies();

    /// The analytics-SDK milestones of a new level count: "level_N_completed" for 1, 5, 10 and 50, then
    /// "first_day_start_level_N" for 12, 25 and 39 within a day of the first launch.
    static void LogLevelChange(int level);
    /// "rewarded_N_completed" when the count of watched videos is 1, 5 or 20.
    static void LogRewardedWatched(int rewardedCount);
    /// "ad_click_N" when the count of clicks on videos is 1, 2, 3, 5 or 10.
    static void LogRewardedClicked(int clickedCount);
    /// At the start of a run: the retention day whose window holds the time since the first launch.
    static void LogRetention();
    /// The SDK's purchase event for the revenue of a video, in US dollars.
    static void ReportRevenue(double revenue, std::string_view countryCode, std::string_view networkName,
                              std::string_view adUnitIdentifier, std::string_view placement);

    /// Seconds from the first launch to now on the global clock.
    static float SecondsSinceFirstLaunch();
    /// Back to not ready (tests).
    static void Reset();
};

}  // namespace game
