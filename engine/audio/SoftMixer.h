#pragma once
// The game's own mixer: voices of decoded clips (16-bit, the device's layout) summed with their volume
// into 16-bit stereo, clamped at full scale. Plain arithmetic with no device, so the audio backend
// runs it on the device's thread (live) or once per frame (recording in step with the frames), and the
// benchmark measures it alone. Not thread-safe: its owner locks.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoftMixer {
public:
    using VoiceId = std::uint64_t;

    /// Starts `clip` at frame `startFrame`; a looping voice starts over at its end. 0 when there is
    /// nothing left to play from there.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, std::size_t startFrame, bool loop, float volume);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    /// Volume 0..1.
    void SetVolume(VoiceId voice, float volume);
    void StopAll();
    /// Voices still sounding (paused ones included).
    int ActiveVoices() const { return static_cast<int>(_Voices.size()); }

    /// Writes the next `frames` stereo frames of the mix to `out` (2 × frames samples); voices that
    /// reach their end are let go.
    void Mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        std::size_t frame = 0;  // next frame to play
        bool loop = false;
        bool paused = false;
        std::int32_t gain = 0;  // volume in 1/32768
    };
    Voice* Find(VoiceId voice);

    std::vector<Voice> _Voices;
    std::vector<std::int32_t> _Sum;
    VoiceId _Next = 0;
};

}  // namespace engine
