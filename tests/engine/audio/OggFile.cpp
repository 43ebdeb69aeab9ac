/*
 * Fills a mono buffer with a quiet sine tone and hands it to the soundsynth Ogg writer, returning
 * its success flag but dropping the error text.
 */
#include "OggFile.h"

#include <cmath>

#include "tools/soundsynth/OggFile.h"

namespace testing_support {

bool WriteOggTone(const std::string& path, double seconds, int rate) {
    soundsynth::PcmBuffer pcm;
    pcm.rate = rate;
    pcm.channels = 1;
    pcm.samples.resize(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    std::string error;
    return soundsynth::WriteOgg(path, pcm, 0.3f, error);
}

}  // namespace testing_support
