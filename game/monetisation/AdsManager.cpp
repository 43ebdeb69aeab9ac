/*
 * Drives rewarded videos as a small state machine fed by the notices of the ad service.
 * InitializeRewardedAds subscribes to them and starts the loading; from then on a failed load is
 * retried after a growing wait, and KeepLoaded asks again when a load has gone silent.
 * ShowRewardedVideo stores the caller's callbacks and raises _Showing; the close and reward
 * notices, in either order, lead to SettleShow, which goes idle through EndShow, runs the
 * callbacks and loads the next video. The handlers share Rewarded, _Closed and _Showing, and act
 * only on notices for their own ad unit.
 */
#include "game/monetisation/AdsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/Music.h"
#include "game/profile/Profile.h"
#include "game/services/AdsAnalytics.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"

namespace game {

namespace {

constexpr const char* kNetwork = "AppMax";
constexpr const char* kAdType = "rewarded";

engine::AdMediation& Service() {
    return engine::AdMediation::Current();
}

}  // namespace

void AdsManager::Awake() {
    _Instance = this;
    // Videos are loaded once the service has initialised (start-up starts it and waits for it).
    engine::AdMediation& ads = Service();
    if (ads.isInitialized())
        InitializeRewardedAds();
    else
        ads.InitializedEvent.Add(this, &AdsManager::InitializeRewardedAds);
}

void AdsManager::OnDestroy() {
    // Gives the music back if the manager goes away in the middle of a show.
    HoldMusic(false);
    if (_Instance.Get() == this) _Instance = nullptr;
}

void AdsManager::InitializeRewardedAds() {
    // A second call changes nothing, so the handlers are added and KeepLoaded is started once.
    if (_Initialized) return;
    _Initialized = true;
    // Set before the handlers are added, since Ours compares the unit of each notice with it.
    _AdUnitId = AdsConfig::rewardedAdUnitId();
    engine::AdMediation& ads = Service();
    ads.RewardedAdLoadedEvent.Add(this, &AdsManager::OnRewardedAdLoadedEvent);
    ads.RewardedAdLoadFailedEvent.Add(this, &AdsManager::OnRewardedAdLoadFailedEvent);
    ads.RewardedAdDisplayedEvent.Add(this, &AdsManager::OnRewardedAdDisplayedEvent);
    ads.RewardedAdFailedToDisplayEvent.Add(this, &AdsManager::OnRewardedAdFailedToDisplayEvent);
    ads.RewardedAdClickedEvent.Add(this, &AdsManager::OnRewardedAdClickedEvent);
    ads.RewardedAdHiddenEvent.Add(this, &AdsManager::OnRewardedAdHiddenEvent);
    ads.RewardedAdReceivedRewardEvent.Add(this, &AdsManager::OnRewardedAdReceivedRewardEvent);
    ads.RewardedAdRevenuePaidEvent.Add(this, &AdsManager::OnRewardedAdRevenuePaidEvent);
    LoadRewardedAd();
    StartCoroutine(KeepLoaded());
}

void AdsManager::LoadRewardedAd() {
    _Loading = true;
    _LoadAskedAt = engine::Time::GameTime();
    Service().LoadRewardedAd(_AdUnitId);
}

engine::Coroutine AdsManager::KeepLoaded() {
    for (;;) {
        co_await engine::WaitSeconds(KeepLoadedSeconds);
        if (IsRewardedVideoReady() || _Showing) continue;
        // A reload already waits out its back-off; a load that was asked for is left to answer, unless
        // it has been silent for longer than the longest back-off.
        if (IsInvoking(&AdsManager::LoadRewardedAd)) continue;
        // With the limit of 60 s, a load asked for at 100 s is left alone until 160 s; the first
        // check from then on asks again.
        if (_Loading && engine::Time::GameTime() - _LoadAskedAt < MaxRetrySeconds) continue;
        LoadRewardedAd();
    }
}

bool AdsManager::IsRewardedVideoReady() const {
    return _Initialized && Service().IsRewardedAdReady(_AdUnitId);
}

void AdsManager::ShowRewardedVideo(AdsPlacement placement, std::function<void()> rewardedCallback,
                                   std::function<void()> startShowCallback,
                                   std::function<void()> endShowCallback,
                                   std::function<void(bool)> errorCallback) {
    if (_Showing) {
        // Taking over the stored callbacks would leave the first caller paused for ever.
        engine::Log::Warning(std::string("A rewarded video for <") + AdsConfig::PlacementName(placement) +
                             "> was asked for while one is showing; refused");
        if (errorCallback) errorCallback(false);
        return;
    }
    if (!IsRewardedVideoReady()) {
        AdsAnalytics::LogAds("video_ads_available", kNetwork, AdsConfig::PlacementName(currentPlacement),
                             "not_available", kAdType);
        return;
    }
    // Runs before _Showing is raised, so IsShowing is still false inside it.
    if (startShowCallback) startShowCallback();
    OnEndShowRewardedEvent = std::move(endShowCallback);
    currentPlacement = placement;
    OnRewardedEvent = std::move(rewardedCallback);
    OnErrorEvent = std::move(errorCallback);
    // The marks are reset before the service is asked to show, so a notice arriving during that
    // call finds this show and nothing left from the last one.
    Rewarded = false;
    _Closed = false;
    _Showing = true;
    HoldMusic(true);
    AdsAnalytics::LogAds("video_ads_available", kNetwork, AdsConfig::PlacementName(placement), "success",
                         kAdType);
    Service().ShowRewardedAd(_AdUnitId);
    AdsAnalytics::LogAds("video_ads_started", kNetwork, AdsConfig::PlacementName(placement), "start",
                         kAdType);
}

void AdsManager::ShowMediationDebugger() {
    Service().ShowMediationDebugger();
}

void AdsManager::HoldMusic(bool hold) {
    // Several paths end a show and each lets the music go; the test makes the first of them resume
    // it and the others do nothing, and music this manager did not pause is left alone.
    if (hold == _MusicHeld) return;
    _MusicHeld = hold;
    if (Music* music = Music::Instance.Get()) music->Pause(hold);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Ours(adUnitId)) return;
    _Loading = false;
    // A loaded video ends the run of failures, so the next failure waits 3 s again.
    _RetryDelay = FirstRetrySeconds;
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const engine::AdError&) {
    if (!Ours(adUnitId)) return;
    _Loading = false;
    // A reload already waiting keeps its time, and the delay is not doubled for it.
    if (IsInvoking(&AdsManager::LoadRewardedAd)) return;
    Invoke(&AdsManager::LoadRewardedAd, _RetryDelay);
    // Doubled after use: failures in a row wait 3, 6, 12, 24, 48 and then 60 s, as 96 is cut to
    // the limit.
    _RetryDelay = std::min(_RetryDelay * 2.f, MaxRetrySeconds);
}

// ShowRewardedVideo has already reported the start and paused the music, so this notice changes
// nothing.
void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const engine::AdInfo&) {}

void AdsManager::OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Ours(adUnitId)) return;
    ProfileData& data = Profile::Data();
    // Raised before it is reported, so a stored 4 goes out as 5.
    data.rewarded_clicked += 1;
    FirebaseManager::LogRewardedClicked(data.rewarded_clicked);
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward&,
                                                 const engine::AdInfo&) {
    if (!Ours(adUnitId) || !_Showing) return;
    Rewarded = true;
    // Before the close the reward is only noted, and OnRewardedAdHiddenEvent settles the show.
    if (!_Closed) return;
    // The reward came after the close: the show is settled now rather than when the wait runs out.
    CancelInvoke(&AdsManager::SettleShow);
    SettleShow();
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::AdInfo&) {
    // A repeated close notice must not start a second wait, hence the test of _Closed.
    if (!Ours(adUnitId) || !_Showing || _Closed) return;
    HoldMusic(false);
    if (Rewarded) {
        SettleShow();
        return;
    }
    // Some networks send the reward just after the close; it still belongs to this show.
    _Closed = true;
    Invoke(&AdsManager::SettleShow, LateRewardSeconds);
}

// The result is a copy: OnEndShowRewardedEvent keeps its value until the next show, and a caller
// of EndShow can still run the old callback after a new show has replaced the member.
std::function<void()> AdsManager::EndShow() {
    _Showing = false;
    _Closed = false;
    currentPlacement = AdsPlacement::none;
    OnRewardedEvent = nullptr;
    Rewarded = false;
    HoldMusic(false);
    return OnEndShowRewardedEvent;
}

void AdsManager::SettleShow() {
    // The delayed call can find its show already over, for example after a display failure, and
    // then has nothing to settle.
    if (!_Showing) return;
    // The placement, the reward mark and the reward callback are taken first because EndShow
    // clears all three.
    const std::string placement = AdsConfig::PlacementName(currentPlacement);
    const bool rewarded = Rewarded;
    std::function<void()> onRewarded = std::move(OnRewardedEvent);
    // Idle before the callbacks run, so a callback may ask for the next show.
    const std::function<void()> onEnd = EndShow();

    if (rewarded) {
        // The callback runs before Profile::Save below, so what it changes in the profile, such as
        // the shop's extra hint, is stored by the same save as the raised counter.
        if (onRewarded) onRewarded();
        AdsAnalytics::LogAds("video_ads_watch", kNetwork, placement, "watched", kAdType);
        ProfileData& data = Profile::Data();
        data.rewarded_ads_watched += 1;
        FirebaseManager::LogRewardedWatched(data.rewarded_ads_watched);
        AppMetricaManager::ReportUserProfileUpdate("rewarded_ads_watched",
                                                   static_cast<double>(data.rewarded_ads_watched));
        Profile::Save(false);
    } else {
        AdsAnalytics::LogAds("video_ads_watch", kNetwork, placement, "canceled", kAdType);
    }
    if (onEnd) onEnd();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& error,
                                                  const engine::AdInfo&) {
    if (!Ours(adUnitId) || !_Showing) return;
    engine::Log::Warning("A rewarded video failed to display: " + error.Message);
    // No reward is given, but the end callback still runs, so a caller that paused itself in its
    // start callback can go on.
    const std::function<void()> onEnd = EndShow();
    if (onEnd) onEnd();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& info) {
    if (!Ours(adUnitId)) return;
    // -1 is the service's mark for an amount it does not have.
    if (!(info.Revenue >= 0.0)) return;
    FirebaseManager::ReportRevenue(info.Revenue, Service().CountryCode(), info.NetworkName,
                                   info.AdUnitIdentifier, info.Placement);
    if (FacebookManager* social = FacebookManager::Instance.Get())
        social->LogAppEvent("ad_revenue_max", static_cast<float>(info.Revenue),
                            {"adUnitIdentifier", info.AdUnitIdentifier, "networkName", info.NetworkName,
                             "location", info.Placement, "currency", "USD"});
}

}  // namespace game
