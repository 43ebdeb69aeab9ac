#pragma once
// A sound file that is decoded when it is needed rather than at load: long music is kept as a path
// until shortly before it plays. Prefetch starts decoding on a worker thread, so the clip is ready
// when Get asks for it; Release drops the decoded samples (sources still playing them keep theirs).

#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipAsset {
public:
    explicit AudioClipAsset(std::string path) : _Path(std::move(path)) {}
    ~AudioClipAsset();

    const std::string& path() const { return _Path; }
    /// Starts decoding in the background, unless the clip is decoded or decoding.
    void Prefetch();
    /// The decoded clip (waiting for a background decode, or decoding now); null, logged once, when the
    /// file is missing or not a sound.
    std::shared_ptr<AudioClip> Get();
    /// Hands over an already decoded clip (made in code; Release keeps it).
    void Set(std::shared_ptr<AudioClip> clip);
    /// Waits until a background decode started by Prefetch has finished (Get then returns at once).
    void WaitForDecode();
    /// Forgets the decoded samples.
    void Release();

private:
    std::string _Path;
    std::shared_ptr<AudioClip> _Clip;
    std::future<std::shared_ptr<AudioClip>> _Pending;
    bool _Failed = false;
    bool _InCode = false;
};

}  // namespace engine
