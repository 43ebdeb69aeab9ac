#pragma once
// Sound effects from short parameter files: layers of oscillators (sine, triangle, square, saw, noise)
// with pitch sweeps, frequency modulation, an envelope and a sweeping filter, summed, given an echo,
// faded out at the end and set to a peak level. The file form:
//
//   { "Kind": "Effect", "Length": 0.3, "Peak": -6,
//     "Echo": { "Delay": 0.09, "Feedback": 0.3, "Mix": 0.25 },          (optional)
//     "Layers": [ { "Wave": "sine", "Start": 0, "Gain": 1,
//                   "Frequency": 880, "FrequencyEnd": 660, "Sweep": 0.05,   (exponential glide)
//                   "Attack": 0.002, "Decay": 0.12, "Sustain": 0, "Hold": 1e9, "Release": 0.05,
//                   "ModRatio": 0, "ModIndex": 0, "ModDecay": 0,            (FM: modulator at
//                                                          ratio × frequency, index decaying)
//                   "Filter": "lowpass", "Cutoff": 3000, "CutoffEnd": 800, "Resonance": 0.7,
//                   "Seed": 1 } ] }                                          (noise)
//
// The envelope rises linearly over Attack, then falls exponentially (time constant Decay) toward
// Sustain; Hold seconds after the attack it releases (time constant Release). Rendering is plain
// arithmetic with a fixed noise generator, so the same file gives the same samples.

#include <nlohmann/json.hpp>
#include <string>

#include "tools/soundsynth/PcmBuffer.h"

namespace soundsynth {

constexpr int kSampleRate = 44100;

/// Renders an effect description (mono, 44.1 kHz); throws ParameterError naming `file` and the field.
PcmBuffer RenderEffect(const nlohmann::json& effect, const std::string& file);

}  // namespace soundsynth
