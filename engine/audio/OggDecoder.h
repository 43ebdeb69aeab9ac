#pragma once
// Decodes Ogg Vorbis into 16-bit samples in a given layout (rate and channel count), on any thread:
// it touches no device state, so music can be decoded in the background while other music plays.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Decodes `path` into signed 16-bit interleaved samples of `format` (mono and stereo are converted
/// into each other; another rate is resampled linearly); false with the reason in `error`.
bool DecodeOgg(const std::string& path, const AudioClip::Format& format, std::vector<std::uint8_t>& pcm,
               std::string& error);

}  // namespace engine
