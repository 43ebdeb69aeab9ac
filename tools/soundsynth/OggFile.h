#pragma once
// Ogg Vorbis in and out for the sound tool. Encoding is deterministic: the same samples give the same
// bytes (a fixed stream serial number, no time or random tags), so built sounds can be compared.

#include <string>

#include "tools/soundsynth/PcmBuffer.h"

namespace soundsynth {

/// Encodes `pcm` (clamped to full scale) at Vorbis quality `quality` (-0.1..1) into `path`; false with the
/// reason in `error`. Writes to a temporary name and renames, so a failure leaves no half file.
bool WriteOgg(const std::string& path, const PcmBuffer& pcm, float quality, std::string& error);
/// Decodes an Ogg Vorbis file; false with the reason in `error`.
bool ReadOgg(const std::string& path, PcmBuffer& pcm, std::string& error);
/// Writes 16-bit PCM WAV (for listening and outside tools).
bool WriteWav(const std::string& path, const PcmBuffer& pcm, std::string& error);

}  // namespace soundsynth
