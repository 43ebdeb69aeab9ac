#pragma once
// What can be checked of a sound without ears: length, peak and RMS level, clipped samples, how the
// sound starts and ends (the seam when a track follows a track), its loudness over time and where its
// energy lies in the spectrum.

#include <array>
#include <string>

#include "tools/soundsynth/PcmBuffer.h"

namespace soundsynth {

struct SoundStats {
    double seconds = 0;
    double peakDb = -200;                                    // dBFS of the largest sample
    double rmsDb = -200;                                     // dBFS over the whole sound
    long long clipped = 0;                                   // samples at or beyond full scale
    double startPeakDb = -200, endPeakDb = -200;             // the first and last 10 ms
    double loudestSecondDb = -200, quietestSecondDb = -200;  // RMS of whole seconds (music)
    // Share of the energy below 150 Hz, 150-600, 600-2400, 2400-9600 and above 9600 Hz.
    std::array<double, 5> bands{};
    double centroidHz = 0;  // spectral centroid

    /// One line per figure, for people.
    std::string Report(const std::string& name) const;
};

/// All the figures; without `spectrum` the bands and the centroid stay 0 (much quicker).
SoundStats Analyse(const PcmBuffer& pcm, bool spectrum = true);

}  // namespace soundsynth
