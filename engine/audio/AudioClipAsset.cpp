#include "engine/audio/AudioClipAsset.h"

#include <filesystem>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/OggDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/ThreadPriority.h"

namespace engine {

AudioClipAsset::~AudioClipAsset() {
    if (_Pending.valid()) _Pending.wait();
}

void AudioClipAsset::Prefetch() {
    if (_Clip || _Failed || _Pending.valid()) return;
    AudioClip::Format format;
    // Only OGG decodes off the main thread; other files wait for Get.
    if (std::filesystem::path(_Path).extension() != ".ogg" || !MixerBackend::DeviceFormat(format)) return;
    _Pending = std::async(std::launch::async, [path = _Path, format]() -> std::shared_ptr<AudioClip> {
        LowerThisThreadPriority();  // decoding ahead must not delay frames (the first one above all)
        std::vector<std::uint8_t> pcm;
        std::string error;
        if (!DecodeOgg(path, format, pcm, error)) return nullptr;
        return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(pcm),
                                           format);
    });
}

std::shared_ptr<AudioClip> AudioClipAsset::Get() {
    if (_Pending.valid()) {
        _Clip = _Pending.get();
        if (_Clip) return _Clip;
    }
    if (!_Clip && !_Failed) {
        _Clip = AudioClip::LoadFromFile(_Path);  // logs what went wrong
        _Failed = !_Clip;
    }
    return _Clip;
}

void AudioClipAsset::Set(std::shared_ptr<AudioClip> clip) {
    if (_Pending.valid()) _Pending.wait();
    _Pending = {};
    _Clip = std::move(clip);
    _Failed = false;
    _InCode = true;
}

void AudioClipAsset::WaitForDecode() {
    if (_Pending.valid()) _Pending.wait();
}

void AudioClipAsset::Release() {
    if (_InCode) return;  // nothing to decode it from again
    if (_Pending.valid()) _Pending.wait();
    _Pending = {};
    _Clip.reset();
}

}  // namespace engine
