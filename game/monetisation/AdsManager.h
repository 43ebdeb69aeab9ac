#pragma once
// Rewarded videos, the one way the game uses the ad-mediation service for them: keeps one video of the
// rewarded unit loaded, runs the show protocol callers rely on (started, rewarded, ended), holds the
// background music while a video is up, reports each step of a show, keeps the profile's video
// counters and forwards the service's revenue notices to the analytics and social services. One
// manager serves the whole run (it sits on the run-long services object).
//
// A show's outcome is settled once per show: a reward notice counts whether it comes before the
// closed notice or up to LateRewardSeconds after it; a second show asked for while one is up is
// refused (its error callback runs) so the first caller's callbacks stay in place. Failed loads are
// retried after FirstRetrySeconds, doubling up to MaxRetrySeconds, back to the start after a load
// succeeds.

#include <functional>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Coroutine.h"
#include "engine/sdk/AdMediation.h"
#include "game/monetisation/AdsConfig.h"

namespace game {

class AdsManager : public engine::Component {
public:
    using AdsPlacement = AdsConfig::AdsPlacement;

    static constexpr float KeepLoadedSeconds = 5.f;  // how often an empty unit is asked to load
    static constexpr float FirstRetrySeconds = 3.f;  // wait before the first reload after a failure
    static constexpr float MaxRetrySeconds = 60.f;   // longest wait between reloads
    static constexpr float LateRewardSeconds = 1.f;  // a reward notice after the close still counts this long

    /// The live manager (the last one created; null once destroyed).
    static AdsManager* Instance() { return _Instance.Get(); }

    /// The caller's end-of-show callback of the last show (kept until the next show replaces it).
    std::function<void()> OnEndShowRewardedEvent;
    /// The caller's error callback of the last show.
    std::function<void(bool)> OnErrorEvent;

    /// Becomes Instance; sets the videos up once the ad service reports it has initialised.
    void Awake() override;
    /// Clears Instance when it is this one.
    void OnDestroy() override;

    /// Once the service has initialised: subscribes to its rewarded-video notices, loads the
    /// first video and starts asking for one every KeepLoadedSeconds while none is loaded.
    void InitializeRewardedAds();
    /// Whether a video is loaded and waiting.
    bool IsRewardedVideoReady() const;
    /// Shows a video for `placement`: `startShowCallback` first, the service's show, then when it has
    /// closed `rewardedCallback` (only if the reward was earned) and `endShowCallback`. Without a loaded
    /// video nothing runs (callers check IsRewardedVideoReady and tell the player); while another show
    /// is up the request is refused and only `errorCallback` runs.
    void ShowRewardedVideo(AdsPlacement placement, std::function<void()> rewardedCallback = {},
                           std::function<void()> startShowCallback = {},
                           std::function<void()> endShowCallback = {},
                           std::function<void(bool)> errorCallback = {});
    /// Opens the service's own diagnostic screen.
    void ShowMediationDebugger();

    /// Whether a show is up (from its start until its outcome is settled).
    bool IsShowing() const { return _Showing; }
    /// The placement of the show up, or none.
    AdsPlacement CurrentPlacement() const { return currentPlacement; }
    /// The wait before the next reload after a failure.
    float RetryDelay() const { return _RetryDelay; }

private:
    void LoadRewardedAd();
    engine::Coroutine KeepLoaded();
    void HoldMusic(bool hold);
    void SettleShow();
    /// Back to idle (no show, the music back); returns the caller's end-of-show callback.
    std::function<void()> EndShow();
    bool Ours(const std::string& adUnitId) const { return adUnitId == _AdUnitId; }

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const engine::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& error,
                                          const engine::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward& reward,
                                         const engine::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& info);

    bool Rewarded = false;                  // the service granted the reward of the current show
    std::function<void()> OnRewardedEvent;  // the caller's reward callback of the current show
    AdsPlacement currentPlacement = AdsPlacement::none;

    std::string _AdUnitId;
    bool _Initialized = false;
    bool _Showing = false;     // a show is up
    bool _Closed = false;      // the show has closed without its reward; waiting LateRewardSeconds
    bool _Loading = false;     // a load was asked for and has not been answered
    float _LoadAskedAt = 0.f;  // game time of that request
    bool _MusicHeld = false;   // this manager paused the music
    float _RetryDelay = FirstRetrySeconds;
    static inline engine::WeakRef<AdsManager> _Instance;
};

}  // namespace game
