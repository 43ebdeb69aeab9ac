/*
 * Forwards pulses and waveforms to one shared vibrator, choosing the form of each call by platform
 * version. OnEnable fills the static pointer and amplitude; calls that need the device fetch it
 * through Device, which logs a warning and returns null until then. Version queries go to the
 * platform directly and so work before that.
 */
#include "game/audio/Vibration.h"

#include "engine/core/Log.h"

namespace game {

void Vibration::OnEnable() {
    vibrator = engine::Vibrator::Shared();
    if (SdkInt() >= AmplitudeSdk) defaultAmplitude = engine::Vibrator::DefaultAmplitude;
}

// Puts both statics back to their state before the first OnEnable; calls that need the device then
// warn again.
void Vibration::Reset() {
    vibrator.reset();
    defaultAmplitude = engine::Vibrator::DefaultAmplitude;
}

int Vibration::SdkInt() {
    return engine::Vibrator::Current().PlatformVersion();
}

engine::Vibrator* Vibration::Device() {
    if (!vibrator) engine::Log::Warning("Vibration is not enabled: no vibrator");
    return vibrator.get();
}

void Vibration::CreateOneShot(std::int64_t milliseconds) {
    // The old-platform branch returns early, and the newer one leaves the null check to the
    // overload, so a missing vibrator is logged once per call.
    if (SdkInt() < AmplitudeSdk) {
        if (engine::Vibrator* v = Device()) v->OneShot(milliseconds);
        return;
    }
    CreateOneShot(milliseconds, defaultAmplitude);
}

void Vibration::CreateOneShot(std::int64_t milliseconds, int amplitude) {
    engine::Vibrator* v = Device();
    if (!v) return;
    if (SdkInt() < AmplitudeSdk)
        v->OneShot(milliseconds);
    else
        v->OneShot(milliseconds, amplitude);
}

void Vibration::CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
    if (engine::Vibrator* v = Device()) v->Waveform(timings, {}, repeat);
}

void Vibration::CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                               int repeat) {
    engine::Vibrator* v = Device();
    if (!v) return;
    // An empty amplitude list leaves just the durations, the same form the overload without
    // amplitudes sends.
    v->Waveform(timings, SdkInt() < AmplitudeSdk ? std::vector<int>{} : amplitudes, repeat);
}

bool Vibration::HasVibrator() {
    engine::Vibrator* v = Device();
    return v && v->HasVibrator();
}

bool Vibration::HasAmplituideControl() {
    // The version is tested first, so an old platform answers false without the missing-vibrator
    // warning.
    if (SdkInt() < AmplitudeSdk) return false;
    engine::Vibrator* v = Device();
    return v && v->HasAmplitudeControl();
}

bool Vibration::HasOneShot() {
    return SdkInt() >= AmplitudeSdk;
}

void Vibration::Cancel() {
    if (engine::Vibrator* v = Device()) v->Cancel();
}

}  // namespace game
