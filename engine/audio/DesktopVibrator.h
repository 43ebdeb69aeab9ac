#pragma once
// The desktop stand-in for a phone's vibrator: logs every pattern and rumbles the first connected
// game controller (never in headless runs).

#include "engine/audio/Vibrator.h"

namespace engine {

class DesktopVibrator : public Vibrator {
public:
    ~DesktopVibrator() override;
    void OneShot(std::int64_t milliseconds, int amplitude = DefaultAmplitude) override;
    void Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                  int repeat) override;
    void Cancel() override;
    /// True: the log always takes the pattern.
    bool HasVibrator() const override { return true; }
    bool HasAmplitudeControl() const override { return true; }
    /// The desktop answers as a current phone, so it gets every vibration a new phone gets.
    int PlatformVersion() const override { return CurrentPhoneVersion; }
    static constexpr int CurrentPhoneVersion = 34;

private:
    /// Rumbles the controller for `milliseconds` at strength 0..1; false when there is none.
    bool Rumble(std::int64_t milliseconds, float strength);
    void* _Controller = nullptr;  // the open SDL game controller
    bool _Initialised = false;
};

}  // namespace engine
