#pragma once
// Plays clips on an object: one main clip (play, stop, pause and resume where it was, loop, volume,
// position in the track) and any number of one-shots that overlap without cutting each other or the
// main clip. Positions advance with the unscaled frame time at the start of each frame, so they are
// the same with a real device, the silent one, or in tests; the device follows the source's state.
// Disabling the component stops it. Copies (Instantiate) take the settings, not the playback.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerBackend.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    /// The main clip; a change takes effect at the next Play.
    std::shared_ptr<AudioClip> Clip;
    /// Repeat the main clip at its end (default false).
    bool Loop = false;
    /// Play the main clip when the component wakes up (default false).
    bool PlayOnAwake = false;

    /// Starts the main clip from the start (from time() when set while stopped).
    void Play();
    /// Plays a clip once on top of everything else, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
    /// Stops the main clip and every one-shot; the position goes back to 0.
    void Stop();
    /// Holds the main clip and the one-shots where they are.
    void Pause();
    /// Continues after Pause from the same position.
    void UnPause();

    /// True while the main clip plays (false when paused or stopped).
    bool isPlaying() const { return _Playing && !_Paused; }
    bool isPaused() const { return _Playing && _Paused; }
    /// Seconds into the main clip.
    float time() const { return static_cast<float>(_Time); }
    /// Moves the main clip to a position (clamped to the clip).
    void SetTime(float seconds);
    /// Length of the main clip in seconds (0 without one).
    float length() const { return Clip ? Clip->length() : 0.f; }
    float volume() const { return _Volume; }
    /// Volume 0..1, applied at once to what plays.
    void SetVolume(float volume);
    /// One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(_OneShots.size()); }

    /// Plays the main clip when PlayOnAwake is set.
    void Awake() override;
    /// Stops everything the source plays.
    void OnDisable() override;
    /// Advances the positions by the frame's unscaled time; called once per frame.
    void Advance(double dt);

private:
    struct Shot {
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;
        float scale = 1.f;
        MixerBackend::VoiceId voice = 0;
    };
    void StartMain();
    void StopMain();
    void Join();

    double _Time = 0.0;
    float _Volume = 1.f;
    bool _Playing = false;
    bool _Paused = false;
    std::shared_ptr<AudioClip> _PlayingClip;
    MixerBackend::VoiceId _Voice = 0;
    bool _VoiceLoops = false;  // the device repeats the main voice by itself
    std::vector<Shot> _OneShots;
};

}  // namespace engine
