/*
 * Turns a JSON effect description into mono samples. Each layer is read and range-checked into a
 * plain struct, then rendered sample by sample (oscillator, filter, envelope, gain) and added to
 * one shared buffer. Echo, end fade and peak level then work on the finished sum, in that order.
 * The rendering code does not check its input again: it relies on the ranges enforced while
 * reading, such as frequencies of at least 20 and a seed that is not zero.
 */
#include "tools/soundsynth/EffectSynth.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/soundsynth/JsonFields.h"

namespace soundsynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEndFade = 0.01;  // seconds: every effect ends in silence

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// One validated layer; times are in seconds and frequencies in Hz. Several defaults double as the
// fallbacks in ReadLayer. The default hold of 1e9 seconds means the release is never reached, and
// a zero modRatio or modIndex turns modulation off.
struct Layer {
    Wave wave = Wave::Sine;
    double start = 0, gain = 1;
    double frequency = 440, frequencyEnd = 440, sweep = 0;
    double attack = 0.002, decay = 0.1, sustain = 0, hold = 1e9, release = 0.05;
    double modRatio = 0, modIndex = 0, modDecay = 0;
    FilterType filter = FilterType::None;
    double cutoff = 20000, cutoffEnd = 20000, resonance = 0.707;
    std::uint32_t seed = 1;
};

// The glide from `from` to `to` over `over` seconds, exponential in frequency.
double Glide(double from, double to, double over, double t) {
    // A zero `over` gives `to` from the first sample. Otherwise equal times give equal frequency
    // ratios: 880 to 220 over 0.1 s is at 440 after 0.05 s. Both ends must be above zero for the
    // ratio to make sense.
    if (!(over > 0) || t >= over) return to;
    return from * std::pow(to / from, t / over);
}

// Multiplies three factors: the attack ramp, the decay toward sustain and the release. With attack
// 0.01, decay 0.1 and sustain 0.25, the level at t = 0.11 is 0.25 + 0.75 x exp(-1), about 0.53. A
// zero decay puts the level at sustain from the start.
double Envelope(const Layer& l, double t) {
    if (t < 0) return 0;
    double a = l.attack > 0 && t < l.attack ? t / l.attack : 1.0;
    const double after = std::max(0.0, t - l.attack);
    a *= l.sustain + (1.0 - l.sustain) * (l.decay > 0 ? std::exp(-after / l.decay) : 0.0);
    // The release scales the level the decay has reached instead of replacing it, so a release
    // time above zero starts without a jump.
    if (after > l.hold) a *= l.release > 0 ? std::exp(-(after - l.hold) / l.release) : 0.0;
    return a;
}

// A biquad of the usual audio cookbook forms, recomputed as the cutoff sweeps.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Set(FilterType type, double cutoff, double q) {
        // Holds the cutoff at or below 19845 Hz (0.45 x 44100), since ReadLayer lets through up to
        // 20000 and the formulas degenerate at half the sample rate.
        const double w = kTwoPi * std::min(cutoff, 0.45 * kSampleRate) / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        const double a0 = 1 + alpha;
        switch (type) {
            case FilterType::Lowpass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case FilterType::Highpass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case FilterType::Bandpass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case FilterType::None:
                b0 = a0, b1 = 0, b2 = 0;
                break;
        }
        // All types share the same denominator, so the switch sets only the b terms and the
        // division by a0 happens once. For None, b0 becomes 1 and the feedback is cleared, which
        // passes the input through.
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        if (type == FilterType::None) a1 = a2 = 0;
    }
    // The history is kept apart from the coefficients, so Set can be called mid-sound without
    // restarting the filter. The older values must be shifted before the newer ones are
    // overwritten.
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

Layer ReadLayer(const nlohmann::json& j, const std::string& file, const std::string& prefix) {
    const JsonFields f(j, file, prefix);
    // Runs before any field is read, so a misspelt name is an error instead of a silent default.
    f.OnlyKnown({"Wave", "Start", "Gain", "Frequency", "FrequencyEnd", "Sweep", "Attack", "Decay", "Sustain",
                 "Hold", "Release", "ModRatio", "ModIndex", "ModDecay", "Filter", "Cutoff", "CutoffEnd",
                 "Resonance", "Seed"});
    Layer l;
    const std::string wave = f.String("Wave", "sine");
    if (wave == "sine")
        l.wave = Wave::Sine;
    else if (wave == "triangle")
        l.wave = Wave::Triangle;
    else if (wave == "square")
        l.wave = Wave::Square;
    else if (wave == "saw")
        l.wave = Wave::Saw;
    else if (wave == "noise")
        l.wave = Wave::Noise;
    else
        f.Fail("Wave", "must be sine, triangle, square, saw or noise");
    l.start = f.Number("Start", 0, 0, 30);
    l.gain = f.Number("Gain", 1, 0, 4);
    l.frequency = f.Number("Frequency", 440, 20, 20000);
    // Falls back to the frequency just read, so a layer without an end frequency holds its pitch;
    // the cutoff pair below works the same way.
    l.frequencyEnd = f.Number("FrequencyEnd", l.frequency, 20, 20000);
    l.sweep = f.Number("Sweep", 0, 0, 30);
    l.attack = f.Number("Attack", l.attack, 0, 30);
    l.decay = f.Number("Decay", l.decay, 0, 30);
    l.sustain = f.Number("Sustain", 0, 0, 1);
    l.hold = f.Number("Hold", l.hold, 0, 1e9);
    l.release = f.Number("Release", l.release, 0, 30);
    l.modRatio = f.Number("ModRatio", 0, 0, 32);
    l.modIndex = f.Number("ModIndex", 0, 0, 64);
    l.modDecay = f.Number("ModDecay", 0, 0, 30);
    const std::string filter = f.String("Filter", "none");
    if (filter == "none")
        l.filter = FilterType::None;
    else if (filter == "lowpass")
        l.filter = FilterType::Lowpass;
    else if (filter == "highpass")
        l.filter = FilterType::Highpass;
    else if (filter == "bandpass")
        l.filter = FilterType::Bandpass;
    else
        f.Fail("Filter", "must be none, lowpass, highpass or bandpass");
    l.cutoff = f.Number("Cutoff", 20000, 20, 20000);
    l.cutoffEnd = f.Number("CutoffEnd", l.cutoff, 20, 20000);
    l.resonance = f.Number("Resonance", 0.707, 0.1, 20);
    // Zero is excluded because the xorshift generator would stay at zero forever. A double holds
    // every 32-bit value exactly.
    l.seed = static_cast<std::uint32_t>(f.Number("Seed", 1, 1, 4294967295.0));
    return l;
}

// Adds the layer to `out` from its start time on; a layer that starts at or past the end adds
// nothing. Phases are accumulated per sample instead of computed from t, so the wave stays
// continuous while the frequency glides.
void RenderLayer(const Layer& l, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(std::llround(l.start * kSampleRate));
    double phase = 0, modPhase = 0;
    std::uint32_t noise = l.seed;
    Biquad filter;
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        const double env = Envelope(l, t);
        const double freq = Glide(l.frequency, l.frequencyEnd, l.sweep, t);
        double mod = 0;
        if (l.modIndex > 0 && l.modRatio > 0) {
            const double index = l.modIndex * (l.modDecay > 0 ? std::exp(-t / l.modDecay) : 1.0);
            // The modulator is added to the carrier's phase, so the index is in radians. Its own
            // frequency follows the glide, which keeps the ratio constant.
            mod = index * std::sin(modPhase);
            modPhase = std::fmod(modPhase + kTwoPi * freq * l.modRatio / kSampleRate, kTwoPi);
        }
        const double p = phase + mod;
        double s = 0;
        switch (l.wave) {
            case Wave::Sine:
                s = std::sin(p);
                break;
            case Wave::Triangle: {
                // Modulation can make the phase negative and fmod keeps the sign, hence the second
                // wrap: -0.25 becomes 0.75. The triangle is then -1 at u = 0, 0 at 0.25 and 1 at
                // 0.5.
                const double u = std::fmod(std::fmod(p / kTwoPi, 1.0) + 1.0, 1.0);
                s = 1.0 - 4.0 * std::fabs(u - 0.5);
                break;
            }
            case Wave::Square:
                s = std::sin(p) >= 0 ? 1.0 : -1.0;
                break;
            case Wave::Saw:
                s = 2.0 * std::fmod(std::fmod(p / kTwoPi, 1.0) + 1.0, 1.0) - 1.0;
                break;
            case Wave::Noise:
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                s = static_cast<double>(noise) / 2147483648.0 - 1.0;
                break;
        }
        phase = std::fmod(phase + kTwoPi * freq / kSampleRate, kTwoPi);
        if (l.filter != FilterType::None) {
            // Recomputes the coefficients every 32 samples (about 0.7 ms) to save work; the first
            // pass always does so, before the first Step. Without a pitch sweep the cutoff glides
            // over four decay times, 0.4 s for a decay of 0.1.
            if ((i - first) % 32 == 0)
                filter.Set(l.filter, Glide(l.cutoff, l.cutoffEnd, l.sweep > 0 ? l.sweep : l.decay * 4, t),
                           l.resonance);
            s = filter.Step(s);
        }
        out[i] += static_cast<float>(s * env * l.gain);
    }
}

}  // namespace

PcmBuffer RenderEffect(const nlohmann::json& effect, const std::string& file) {
    const JsonFields f(effect, file);
    f.OnlyKnown({"Kind", "Comment", "Length", "Peak", "Echo", "Layers"});
    const double length = f.Required("Length", 0.01, 30);
    const double peak = f.Number("Peak", -3, -60, -0.1);
    PcmBuffer pcm;
    pcm.rate = kSampleRate;
    pcm.channels = 1;
    pcm.samples.assign(static_cast<std::size_t>(std::llround(length * kSampleRate)), 0.f);

    const auto& layers = f.Child("Layers", nlohmann::json::value_t::array);
    if (layers.empty()) f.Fail("Layers", "must hold at least one layer");
    // The index goes into the prefix, so an error names its place, as in `Layers[2].Gain`.
    for (std::size_t i = 0; i < layers.size(); ++i)
        RenderLayer(ReadLayer(layers[i], file, "Layers[" + std::to_string(i) + "]"), pcm.samples);

    if (f.Has("Echo")) {
        const JsonFields e(f.Child("Echo", nlohmann::json::value_t::object), file, "Echo");
        e.OnlyKnown({"Delay", "Feedback", "Mix"});
        const auto delay =
            static_cast<std::size_t>(std::llround(e.Required("Delay", 0.001, 2) * kSampleRate));
        const auto feedback = static_cast<float>(e.Number("Feedback", 0.3, 0, 0.95));
        const auto mix = static_cast<float>(e.Number("Mix", 0.3, 0, 1));
        std::vector<float> line(pcm.samples.size(), 0.f);
        // `line` holds the dry signal plus its own fed-back echoes, so it must take the sample
        // before the echo is mixed in. With feedback 0.3 and mix 0.25, a click of 1 returns as
        // 0.25 after one delay and 0.075 after two. The shortest delay is 44 samples, so the entry
        // read is already filled.
        for (std::size_t i = 0; i < line.size(); ++i) {
            const float back = i >= delay ? line[i - delay] : 0.f;
            line[i] = pcm.samples[i] + feedback * back;
            pcm.samples[i] += mix * back;
        }
    }
    // The buffer is not lengthened for the echo, so the fade also closes echoes still sounding at
    // the end.
    FadeOutTail(pcm, kEndFade);
    NormalizePeak(pcm, peak);
    return pcm;
}

}  // namespace soundsynth
