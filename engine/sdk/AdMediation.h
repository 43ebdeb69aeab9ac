#pragma once
// The ad-mediation service: a key, an initialisation that reports back once through InitializedEvent,
// the player's data-processing consent, and rewarded videos of one ad unit: load, is-ready, show, and
// the notifications of each step (loaded, load failed, displayed, display failed, clicked, hidden,
// reward received, revenue paid), each naming the ad unit.
//
// Implementations raise every notification on the main thread. The key is a secret of the build: it is
// never logged.

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

/// What the service tells about the video a notification is about.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    double Revenue = -1.0;  // in US dollars; -1 when the service has no amount
};

/// Why a load or a display failed.
struct AdError {
    int Code = 0;
    std::string Message;
};

/// The reward a video earned.
struct AdReward {
    std::string Label;
    int Amount = 0;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;
    /// The installed service (the game installs one at start-up); the desktop one when none was.
    static AdMediation& Current();
    /// Installs the service the game uses; null goes back to the desktop one.
    static void SetCurrent(std::unique_ptr<AdMediation> service);

    /// Raised once, on the main thread, when the initialisation asked for by Init has completed.
    Event<> InitializedEvent;

    // Rewarded-video notifications; the first argument is the ad unit.
    Event<const std::string&, const AdInfo&> RewardedAdLoadedEvent;
    Event<const std::string&, const AdError&> RewardedAdLoadFailedEvent;
    Event<const std::string&, const AdInfo&> RewardedAdDisplayedEvent;
    Event<const std::string&, const AdError&, const AdInfo&> RewardedAdFailedToDisplayEvent;
    Event<const std::string&, const AdInfo&> RewardedAdClickedEvent;
    Event<const std::string&, const AdInfo&> RewardedAdHiddenEvent;
    Event<const std::string&, const AdReward&, const AdInfo&> RewardedAdReceivedRewardEvent;
    Event<const std::string&, const AdInfo&> RewardedAdRevenuePaidEvent;

    /// Sets the key the service identifies the game with (before Init).
    void SetSdkKey(std::string key) { _SdkKey = std::move(key); }
    /// Starts the initialisation; returns at once, InitializedEvent follows.
    virtual void Init() = 0;
    /// Records whether the player consented to data processing.
    virtual void SetUserConsent(bool consent) { _UserConsent = consent; }
    bool userConsent() const { return _UserConsent; }
    bool isInitialized() const { return _Initialized; }

    /// Asks for one video of the unit; loaded or load failed follows.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    /// Whether a loaded video of the unit is waiting to be shown.
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    /// Shows the unit's loaded video; displayed (or display failed), then hidden, follow.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    /// Opens the service's own diagnostic screen.
    virtual void ShowMediationDebugger() {}
    /// The country code of the service's configuration ("" while it has none).
    virtual std::string CountryCode() const { return ""; }

protected:
    const std::string& sdkKey() const { return _SdkKey; }
    /// Marks the service initialised and raises InitializedEvent (once).
    void ReportInitialized();

private:
    std::string _SdkKey;
    bool _UserConsent = false;
    bool _Initialized = false;
};

}  // namespace engine
