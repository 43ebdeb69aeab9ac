/*
 * Stores vibration requests instead of performing them, and answers the capability queries from
 * public fields, which a test can set beforehand to lead its code down the paths for other
 * devices.
 */
#pragma once
// The test double of the vibrator: records every call.

#include <string>
#include <vector>

#include "engine/audio/Vibrator.h"

namespace engine {

class FakeVibrator : public Vibrator {
public:
    struct Call {
        std::string kind;  // "OneShot", "Waveform", "Cancel"
        std::vector<std::int64_t> timings;
        std::vector<int> amplitudes;
        // Waveform stores whatever it was given, so -1 alone does not tell the kinds apart.
        int repeat = -1;
    };

    void OneShot(std::int64_t milliseconds, int amplitude = DefaultAmplitude) override;
    void Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                  int repeat) override;
    void Cancel() override;
    bool HasVibrator() const override { return hasVibrator; }
    bool HasAmplitudeControl() const override { return hasAmplitudeControl; }
    int PlatformVersion() const override { return platformVersion; }

    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
    int platformVersion = 34;
    std::vector<Call> calls;
};

}  // namespace engine
