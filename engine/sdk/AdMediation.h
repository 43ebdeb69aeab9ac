#pragma once
// The ad-mediation service: a key, an initialisation that reports back once through InitializedEvent,
// and the player's data-processing consent. Rewarded videos join this interface with the advertising
// work.
//
// Implementations raise InitializedEvent on the main thread. The key is a secret of the build: it is
// never logged.

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class AdMediation {
public:
    virtual ~AdMediation() = default;
    /// The installed service (the game installs one at start-up); the desktop one when none was.
    static AdMediation& Current();
    /// Installs the service the game uses; null goes back to the desktop one.
    static void SetCurrent(std::unique_ptr<AdMediation> service);

    /// Raised once, on the main thread, when the initialisation asked for by Init has completed.
    Event<> InitializedEvent;

    /// Sets the key the service identifies the game with (before Init).
    void SetSdkKey(std::string key) { _SdkKey = std::move(key); }
    /// Starts the initialisation; returns at once, InitializedEvent follows.
    virtual void Init() = 0;
    /// Records whether the player consented to data processing.
    virtual void SetUserConsent(bool consent) { _UserConsent = consent; }
    bool userConsent() const { return _UserConsent; }
    /// Opens the service's diagnostic screen; the desktop service logs its state instead.
    virtual void ShowMediationDebugger();
    bool isInitialized() const { return _Initialized; }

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
