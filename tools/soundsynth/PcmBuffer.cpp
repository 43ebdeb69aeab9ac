/*
 * Measures and changes levels in place over interleaved samples.
 */
#include "tools/soundsynth/PcmBuffer.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

float PeakOf(const PcmBuffer& pcm) {
    float peak = 0.f;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void NormalizePeak(PcmBuffer& pcm, double peakDb) {
    const float peak = PeakOf(pcm);
    // Silence has no peak to scale and would divide by zero.
    if (!(peak > 0.f)) return;
    // For -6 dB the target is 0.501, so a buffer peaking at 0.25 gets a gain of about 2.
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : pcm.samples) s *= gain;
}

void FadeOutTail(PcmBuffer& pcm, double seconds) {
    const std::size_t frames = pcm.frames();
    const auto fade = std::min(frames, static_cast<std::size_t>(std::max(0.0, seconds) * pcm.rate));
    if (fade == 0) return;
    const auto ch = static_cast<std::size_t>(pcm.channels);
    for (std::size_t i = 0; i < fade; ++i) {
        const std::size_t frame = frames - fade + i;
        // Four frames get 0.75, 0.5, 0.25 and 0, so the last is exactly silent.
        const float g = static_cast<float>(fade - 1 - i) / static_cast<float>(fade);
        for (std::size_t c = 0; c < ch; ++c) pcm.samples[frame * ch + c] *= g;
    }
}

}  // namespace soundsynth
