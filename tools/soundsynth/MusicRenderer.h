#pragma once
// Plays a score through FluidSynth with a General MIDI sound font, offline and sample-exact: every note
// starts on the sample its beat falls on, the synthesiser runs on one thread and its output is taken as
// float (no dither), so the same score and sound font give the same samples. After the last note the
// piece rings out for the score's tail, fades to silence and is set to its peak level.

#include <string>

#include "tools/soundsynth/MusicScore.h"
#include "tools/soundsynth/PcmBuffer.h"

namespace soundsynth {

/// The General MIDI bank the build uses (Debian's timgm6mb-soundfont).
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

/// Renders `score` (stereo, 44.1 kHz); false with the reason in `error` (no sound font, synthesiser).
bool RenderMusic(const MusicScore& score, const std::string& soundFont, PcmBuffer& out, std::string& error);

}  // namespace soundsynth
