#pragma once
// Writes a short Ogg Vorbis tone, so tests can decode a real OGG file without shipping one.

#include <string>

namespace testing_support {

/// A mono sine tone of `seconds` at `rate` Hz, encoded as Ogg Vorbis; false when encoding failed.
bool WriteOggTone(const std::string& path, double seconds, int rate = 22050);

}  // namespace testing_support
