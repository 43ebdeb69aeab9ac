#pragma once
// The device's vibrator, as the phone platform offers it: one-shot pulses and waveforms, with
// amplitudes on platform version 26 and later (older versions take the durations only). The statics are
// filled when a Vibration component is enabled; until then every call is logged and does nothing. The
// platform version is asked for on every call that depends on it (the desktop answers as a current
// phone).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Vibrator.h"
#include "engine/scene/Component.h"

namespace game {

class Vibration : public engine::Component {
public:
    /// The first platform version with amplitudes and effect objects.
    static constexpr int AmplitudeSdk = 26;

    /// Fills the statics: the device's vibrator and, from version 26, its default amplitude.
    void OnEnable() override;

    /// The platform version, asked for now.
    static int SdkInt();
    /// A pulse at the default amplitude.
    static void CreateOneShot(std::int64_t milliseconds);
    /// A pulse at `amplitude` (1..255); below version 26 at the device's only strength.
    static void CreateOneShot(std::int64_t milliseconds, int amplitude);
    /// Alternating off/on durations; `repeat` is the index to loop from, -1 for once.
    static void CreateWaveform(const std::vector<std::int64_t>& timings, int repeat);
    /// The same with a strength per step (dropped below version 26).
    static void CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                               int repeat);
    static bool HasVibrator();
    /// False below version 26.
    static bool HasAmplituideControl();
    /// Whether one-shot effects exist (version 26 and later).
    static bool HasOneShot();
    static void Cancel();

    /// Forgets the statics (tests).
    static void Reset();

private:
    /// The filled vibrator, or null (logged) when no Vibration has been enabled.
    static engine::Vibrator* Device();
    static inline std::shared_ptr<engine::Vibrator> vibrator;
    static inline int defaultAmplitude = engine::Vibrator::DefaultAmplitude;
};

}  // namespace game
