/*
 * Measures a rendered sound and prints the result as one line of text. Analyse gathers level
 * figures straight from the samples: overall, at both ends and per whole second. If asked, it also
 * adds up the power spectra of overlapping blocks and reduces them to five band shares and a
 * centroid. An empty buffer returns early, and Report only formats what Analyse stored.
 */
#include "tools/soundsynth/SoundStats.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

namespace soundsynth {

namespace {

// Must be a power of two, since Fft halves and doubles its way through the array.
constexpr std::size_t kFft = 4096;

double Db(double amplitude) {
    // Silence gets a floor of -200 dB, as the logarithm of 0 is not finite.
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -200.0;
}

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input by reversed index bits; j is i with its bits mirrored. With 8 entries,
    // index 1 (001) swaps with 4 (100). The test i < j swaps a pair once, not back again.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into ones of length len, in place; this relies on the
    // reordering above.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

// The peak of `frames` frames from `first`.
double PeakOver(const PcmBuffer& pcm, std::size_t first, std::size_t frames) {
    const auto ch = static_cast<std::size_t>(pcm.channels);
    double peak = 0;
    for (std::size_t i = first * ch; i < std::min(pcm.samples.size(), (first + frames) * ch); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(pcm.samples[i])));
    return peak;
}

}  // namespace

SoundStats Analyse(const PcmBuffer& pcm, bool spectrum) {
    SoundStats s;
    const std::size_t frames = pcm.frames();
    const auto ch = static_cast<std::size_t>(std::max(1, pcm.channels));
    s.seconds = pcm.seconds();
    if (frames == 0) return s;
    double sum = 0, peak = 0;
    for (float v : pcm.samples) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
        // Counts samples, not frames, so a stereo frame can add two.
        if (std::fabs(v) >= 1.f) ++s.clipped;
    }
    s.peakDb = Db(peak);
    s.rmsDb = Db(std::sqrt(sum / static_cast<double>(pcm.samples.size())));
    // At 44100 Hz this is 441 frames. A shorter sound is measured whole at both ends.
    const auto tenMs = static_cast<std::size_t>(pcm.rate / 100);
    s.startPeakDb = Db(PeakOver(pcm, 0, tenMs));
    s.endPeakDb = Db(PeakOver(pcm, frames > tenMs ? frames - tenMs : 0, tenMs));

    const auto second = static_cast<std::size_t>(pcm.rate);
    double loud = 0, quiet = 1e9;
    // A last part shorter than a second is left out, so a fading end does not count as the
    // quietest second. Under one second in total, both fields keep their defaults.
    for (std::size_t at = 0; at + second <= frames; at += second) {
        double w = 0;
        for (std::size_t i = at * ch; i < (at + second) * ch; ++i)
            w += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        const double rms = std::sqrt(w / static_cast<double>(second * ch));
        loud = std::max(loud, rms);
        quiet = std::min(quiet, rms);
    }
    if (frames >= second) {
        s.loudestSecondDb = Db(loud);
        s.quietestSecondDb = Db(quiet);
    }

    if (!spectrum) return s;
    // Power spectrum of the channels' mix, Hann-windowed blocks half overlapping.
    std::vector<double> power(kFft / 2, 0.0);
    std::vector<std::complex<double>> block(kFft);
    for (std::size_t at = 0; at < frames; at += kFft / 2) {
        // Frames past the end count as zeros, which fills up the last block.
        for (std::size_t i = 0; i < kFft; ++i) {
            double v = 0;
            if (at + i < frames)
                for (std::size_t c = 0; c < ch; ++c) v += pcm.samples[(at + i) * ch + c];
            // The window falls to zero at both block edges, so the cut ends do not smear energy
            // over the spectrum; the half overlap makes up for the frames it weakens.
            const double hann =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (kFft - 1));
            block[i] = v * hann;
        }
        Fft(block);
        // For real input the upper half mirrors the lower, so half the bins are enough.
        for (std::size_t k = 0; k < kFft / 2; ++k) power[k] += std::norm(block[k]);
    }
    const double edges[] = {150, 600, 2400, 9600};
    double total = 0, weighted = 0;
    // Bin 0 is the constant offset, not sound, and is skipped.
    for (std::size_t k = 1; k < kFft / 2; ++k) {
        // At 44100 Hz bins lie about 10.77 Hz apart: bin 13 (140 Hz) falls in the first band, bin
        // 14 (150.7 Hz) in the second.
        const double hz = static_cast<double>(k) * pcm.rate / kFft;
        std::size_t band = 0;
        while (band < 4 && hz >= edges[band]) ++band;
        s.bands[band] += power[k];
        total += power[k];
        weighted += power[k] * hz;
    }
    // Turns the sums into shares of 1; a silent sound skips this to avoid dividing by zero.
    if (total > 0) {
        for (double& b : s.bands) b /= total;
        s.centroidHz = weighted / total;
    }
    return s;
}

std::string SoundStats::Report(const std::string& name) const {
    char line[512];
    // snprintf cuts the text to fit line, so a very long name costs the end of the report.
    std::snprintf(line, sizeof line,
                  "%s: %.2f s, peak %.2f dBFS, RMS %.1f dBFS, %lld clipped, start %.1f dBFS, end %.1f dBFS, "
                  "seconds %.1f..%.1f dBFS, centroid %.0f Hz, bands <150 %.0f%% <600 %.0f%% <2.4k %.0f%% "
                  "<9.6k %.0f%% above %.0f%%",
                  name.c_str(), seconds, peakDb, rmsDb, clipped, startPeakDb, endPeakDb, quietestSecondDb,
                  loudestSecondDb, centroidHz, bands[0] * 100, bands[1] * 100, bands[2] * 100, bands[3] * 100,
                  bands[4] * 100);
    return line;
}

}  // namespace soundsynth
