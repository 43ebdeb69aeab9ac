#pragma once
// Haptic feedback behind a narrow interface: one-shot pulses and waveforms with optional amplitudes
// (1..255, as phones define them). The game talks to Vibrator::Current(); the desktop stand-in is the
// default, tests install a FakeVibrator.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Vibrator {
public:
    /// Amplitude value meaning "the device's default strength".
    static constexpr int DefaultAmplitude = -1;

    virtual ~Vibrator() = default;
    /// Vibrates once for `milliseconds` at `amplitude` (DefaultAmplitude or 1..255).
    virtual void OneShot(std::int64_t milliseconds, int amplitude = DefaultAmplitude) = 0;
    /// Alternating off/on durations; `amplitudes` (same length, may be empty) give each step's strength;
    /// `repeat` is the index to loop back to, or -1 for once.
    virtual void Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                          int repeat) = 0;
    /// Stops any vibration.
    virtual void Cancel() = 0;
    virtual bool HasVibrator() const = 0;
    virtual bool HasAmplitudeControl() const = 0;
    /// The phone platform's version number (API level), which decides what the vibrator offers.
    virtual int PlatformVersion() const = 0;

    /// The vibrator the game uses (the desktop stand-in unless one was installed).
    static Vibrator& Current();
    /// The same, shared, for holders that keep it.
    static std::shared_ptr<Vibrator> Shared();
    /// Installs a vibrator (null: back to the desktop stand-in).
    static void SetCurrent(std::shared_ptr<Vibrator> vibrator);
};

}  // namespace engine
