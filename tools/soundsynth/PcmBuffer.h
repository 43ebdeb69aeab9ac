#pragma once
// Rendered sound as interleaved float samples (-1..1 is full scale), the form every stage of the sound
// tool hands on: synthesis, level setting, encoding and analysis.

#include <vector>

namespace soundsynth {

struct PcmBuffer {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, frames × channels

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

/// The largest absolute sample.
float PeakOf(const PcmBuffer& pcm);
/// Scales the buffer so that its peak sits at `peakDb` dBFS (a silent buffer stays silent).
void NormalizePeak(PcmBuffer& pcm, double peakDb);
/// Fades the last `seconds` linearly down to zero, so the sound ends without a click.
void FadeOutTail(PcmBuffer& pcm, double seconds);

}  // namespace soundsynth
