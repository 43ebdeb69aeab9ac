#pragma once
// The audio device: an SDL audio device at 44.1 kHz 16-bit stereo playing our own mix (SoftMixer).
// Only this module's .cpp files include SDL.
//
// The device opens on first use. Headless runs open SDL's "dummy" driver unless SDL_AUDIODRIVER names
// another (the "disk" driver records what is played), and so does any run whose real device cannot be
// opened: sound is then silent but everything else behaves the same. Playback
// positions are kept by AudioSource on the frame clock, so they advance identically either way; the
// device only mirrors what the sources decide (start at an offset, pause, resume, stop, volume).
//
// Live, the device's thread mixes each buffer. Headless with a named driver, the mix is made at the end
// of every frame, exactly the frame's length of it, and the device plays it in that order, so a
// recording (the disk driver) follows the frames sample for sample.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class MixerBackend {
public:
    using VoiceId = std::uint64_t;

    /// Opens the device if it is not open; false when not even the silent driver could be opened.
    static bool Open();
    static bool IsOpen();
    /// True when the open device is the silent "dummy" driver.
    static bool IsSilent();
    /// Stops every voice and closes the device (also done at exit).
    static void Close();

    /// The layout of the device's samples (opening it if needed); false without a device.
    static bool DeviceFormat(AudioClip::Format& format);
    /// Decodes a WAV or OGG file into the device's format.
    static bool Decode(const std::string& path, std::vector<std::uint8_t>& pcm, AudioClip::Format& format,
                       std::string& error);

    /// Starts a clip at an offset on a free channel; 0 when it could not be started. A looping voice
    /// started at 0 repeats by itself; one started later plays to the end once.
    static VoiceId Play(std::shared_ptr<const AudioClip> clip, double offsetSeconds, bool loop, float volume);
    static void Stop(VoiceId voice);
    static void Pause(VoiceId voice);
    static void Resume(VoiceId voice);
    /// Volume 0..1.
    static void SetVolume(VoiceId voice, float volume);
    /// Voices started and not yet stopped.
    static int ActiveVoices();
};

}  // namespace engine
