/*
 * Wraps decoded PCM bytes and converts between times and byte positions; clips from disk come
 * through the mixer backend's decoder. Both conversions divide by format values, which the
 * constructor has forced above zero.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/MixerBackend.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> pcm, Format format)
    : _Name(std::move(name)), _Pcm(std::move(pcm)), _Format(format) {
    if (_Format.bytesPerFrame <= 0) _Format.bytesPerFrame = 1;
    if (_Format.frequency <= 0) _Format.frequency = 44100;
}

double AudioClip::lengthExact() const {
    const double frames = static_cast<double>(_Pcm.size() / static_cast<std::size_t>(_Format.bytesPerFrame));
    return frames / _Format.frequency;
}

// Rounds down to a whole frame, so that a sound never starts between two channels: at 44100 Hz and
// 4 bytes per frame, 0.5 s is frame 22050, byte 88200. NaN and negative times give 0; times past
// the end give the end of the last whole frame.
std::size_t AudioClip::ByteOffset(double seconds) const {
    if (!(seconds > 0.0)) return 0;
    const auto frames = static_cast<std::size_t>(std::floor(seconds * _Format.frequency));
    const std::size_t bytes = frames * static_cast<std::size_t>(_Format.bytesPerFrame);
    return std::min(bytes, _Pcm.size() - _Pcm.size() % static_cast<std::size_t>(_Format.bytesPerFrame));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    std::vector<std::uint8_t> pcm;
    Format format;
    std::string error;
    if (!MixerBackend::Decode(path, pcm, format, error)) {
        Log::Error("Audio clip <" + path + ">: " + error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(pcm), format);
}

}  // namespace engine
