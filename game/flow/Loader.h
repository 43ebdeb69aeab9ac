#pragma once
// Start-up, on the start-up scene: sets up the display and the shared random source, starts the outside
// services, loads the player profile, waits until the player's consent is settled and the ad service is
// ready (a service that does not answer is waited for only ServiceTimeout seconds), credits the time
// spent away, records the very first start and then launches the first level (GameAPI::OnPlay).

#include <optional>

#include "engine/scene/Component.h"

namespace game {

class Loader : public engine::Component {
public:
    /// The seed asked for on the command line (--seed N); without one the seed comes from the system's
    /// entropy source, so every run differs.
    static inline std::optional<int> SeedOverride;
    /// Whether start-up switches to full screen (--windowed: no).
    static inline bool StartFullScreen = true;
    /// Longest wait, in real seconds, for a service that does not answer; time the player spends on the
    /// consent question does not count.
    static constexpr float ServiceTimeout = 5.f;
    /// The title stays at least this long (real seconds from start-up) before the first level opens.
    static inline float TitleSeconds = 1.5f;

    /// Seeds the shared random source with SeedOverride or an entropy seed; returns the seed.
    static int SeedRandom();

    /// Frame rate, screen aspect, full screen, the random seed, and the ad service's ready handler.
    void Awake() override;
    /// The first time: the profile, the services, then the loading sequence.
    void OnEnable() override;
    /// The ad service has initialised.
    void AdsInitializedHandler();

    bool AdsReady() const { return _AdsReady; }
    bool CanLoadGame() const { return _canLoadGame; }

private:
    engine::Coroutine Loading();
    void ConsentConfirmed(bool given);
    void HandleFirstStart();

    bool _AdsReady = false;
    bool _canLoadGame = false;
    bool _Enabled = false;
    double _StartRealtime = 0.0;
};

}  // namespace game
