#pragma once
// Test double of the ad-mediation service: the test decides when (or whether) the initialisation
// completes, and plays the part of the network for rewarded videos: it counts the requests and raises
// the notifications the test asks for, in the order the test asks for them.

#include <string>

#include "engine/sdk/AdMediation.h"

namespace engine {

class FakeAdMediation final : public AdMediation {
public:
    /// Records the request; nothing is reported until Complete().
    void Init() override { ++initCount; }
    /// Completes the initialisation now (raises InitializedEvent once).
    void Complete() { ReportInitialized(); }
    const std::string& key() const { return sdkKey(); }

    void LoadRewardedAd(const std::string& adUnitId) override {
        ++loadCount;
        lastAdUnit = adUnitId;
    }
    bool IsRewardedAdReady(const std::string&) const override { return ready; }
    void ShowRewardedAd(const std::string& adUnitId) override {
        ++showCount;
        lastAdUnit = adUnitId;
        ready = false;
    }
    void ShowMediationDebugger() override { ++debuggerCount; }
    std::string CountryCode() const override { return countryCode; }

    // The network's side, raised now for the last ad unit asked about.
    void Loaded() {
        ready = true;
        RewardedAdLoadedEvent.Raise(lastAdUnit, info);
    }
    void LoadFailed() { RewardedAdLoadFailedEvent.Raise(lastAdUnit, AdError{204, "No fill"}); }
    void Displayed() { RewardedAdDisplayedEvent.Raise(lastAdUnit, info); }
    void DisplayFailed() { RewardedAdFailedToDisplayEvent.Raise(lastAdUnit, AdError{-1, "failed"}, info); }
    void Clicked() { RewardedAdClickedEvent.Raise(lastAdUnit, info); }
    void Rewarded() { RewardedAdReceivedRewardEvent.Raise(lastAdUnit, AdReward{"hint", 1}, info); }
    void Hidden() { RewardedAdHiddenEvent.Raise(lastAdUnit, info); }
    void RevenuePaid(double revenue) {
        AdInfo paid = info;
        paid.Revenue = revenue;
        RewardedAdRevenuePaidEvent.Raise(lastAdUnit, paid);
    }

    int initCount = 0;
    int loadCount = 0;
    int showCount = 0;
    int debuggerCount = 0;
    bool ready = false;
    std::string lastAdUnit;
    std::string countryCode = "DE";
    AdInfo info{"", "FakeNetwork", "", -1.0};
};

}  // namespace engine
