/*
 * Keeps the playback state of a source in step with voices in the mixer backend. Playing a clip
 * registers the source in a shared list of weak references, and one early system per frame moves
 * the positions of the listed sources on. These positions, not the device, decide when a clip ends
 * or wraps; voices are started, paused and stopped to follow them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LazySystem.h"

namespace engine {

namespace {

std::vector<WeakRef<AudioSource>>& Sources() {
    static std::vector<WeakRef<AudioSource>> sources;
    return sources;
}

void AdvanceAll() {
    const double dt = Time::UnscaledDeltaTime();
    std::erase_if(Sources(), [](const auto& s) { return !s; });
    // Walks a copy, so that a source joining the list during the walk cannot invalidate the
    // iteration.
    const auto snapshot = Sources();
    for (const auto& ref : snapshot)
        if (AudioSource* s = ref.Get()) s->Advance(dt);
}

LazySystem& System() {
    // Early in the frame, so that updates read positions that include the frame just begun.
    static LazySystem system(FramePhase::EarlyUpdate, AdvanceAll);
    return system;
}

}  // namespace

// The voices stay with the original: with copied ids, destroying either source would silence the
// other.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), Clip(o.Clip), Loop(o.Loop), PlayOnAwake(o.PlayOnAwake), _Volume(o._Volume) {}

AudioSource::~AudioSource() {
    MixerBackend::Stop(_Voice);
    for (auto& s : _OneShots) MixerBackend::Stop(s.voice);
}

void AudioSource::Join() {
    System().Ensure();
    for (const auto& s : Sources())
        if (s.Get() == this) return;
    Sources().emplace_back(this);
}

void AudioSource::Awake() {
    if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::StartMain() {
    MixerBackend::Stop(_Voice);
    // The backend loops a voice only when it starts at the beginning of the clip. One started
    // further in plays to the end once, and Advance has to start it again at the wrap.
    _VoiceLoops = Loop && _Time <= 0.0;
    _Voice = MixerBackend::Play(_PlayingClip, _Time, Loop, _Volume);
}

void AudioSource::StopMain() {
    MixerBackend::Stop(_Voice);
    _Voice = 0;
    _Playing = false;
    _Paused = false;
    _Time = 0.0;
    _PlayingClip.reset();
}

void AudioSource::Play() {
    if (!Clip) {
        Log::Warning("AudioSource on <" + name() + ">: Play without a clip");
        return;
    }
    // A paused source still counts as playing, so Play restarts it from 0 rather than resuming it.
    // Only a stopped source keeps the position given to SetTime.
    if (_Playing) _Time = 0.0;
    _PlayingClip = Clip;
    if (_Time >= _PlayingClip->lengthExact()) _Time = 0.0;
    _Playing = true;
    _Paused = false;
    StartMain();
    Join();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on <" + name() + ">: PlayOneShot without a clip");
        return;
    }
    Shot shot;
    shot.clip = clip;
    shot.scale = volumeScale;
    shot.voice = MixerBackend::Play(clip, 0.0, false, _Volume * volumeScale);
    // A one-shot added during a pause is held too, and UnPause releases it with the others.
    if (_Paused && _Playing) MixerBackend::Pause(shot.voice);
    _OneShots.push_back(std::move(shot));
    Join();
}

void AudioSource::Stop() {
    StopMain();
    for (auto& s : _OneShots) MixerBackend::Stop(s.voice);
    _OneShots.clear();
}

void AudioSource::Pause() {
    // Without a main clip playing there is nothing to pause, so one-shots on their own sound on.
    if (!_Playing || _Paused) return;
    _Paused = true;
    MixerBackend::Pause(_Voice);
    for (auto& s : _OneShots) MixerBackend::Pause(s.voice);
}

void AudioSource::UnPause() {
    if (!_Playing || !_Paused) return;
    _Paused = false;
    MixerBackend::Resume(_Voice);
    for (auto& s : _OneShots) MixerBackend::Resume(s.voice);
}

void AudioSource::SetTime(float seconds) {
    const double len =
        _Playing && _PlayingClip ? _PlayingClip->lengthExact() : (Clip ? Clip->lengthExact() : 0.0);
    _Time = std::isfinite(seconds) ? std::clamp<double>(seconds, 0.0, len) : 0.0;
    if (_Playing && !_Paused)
        StartMain();
    else if (_Playing) {
        // A voice cannot be moved, so a new one starts at the new position and is held at once.
        StartMain();
        MixerBackend::Pause(_Voice);
    }
}

void AudioSource::SetVolume(float volume) {
    _Volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    MixerBackend::SetVolume(_Voice, _Volume);
    // Each shot keeps its own scale, so volume 0.5 with scale 0.8 plays at 0.4.
    for (auto& s : _OneShots) MixerBackend::SetVolume(s.voice, _Volume * s.scale);
}

void AudioSource::Advance(double dt) {
    if (_Paused || !(dt > 0.0)) return;
    if (_Playing && _PlayingClip) {
        const double len = _PlayingClip->lengthExact();
        _Time += dt;
        if (_Time >= len) {
            if (Loop && len > 0.0) {
                // Keeps the overshoot, so that loops do not drift: in a 2 s clip, 1.99 s plus a
                // 0.03 s frame continues at 0.02 s.
                _Time = std::fmod(_Time, len);
                if (!_VoiceLoops) StartMain();  // began mid-clip: the device played the tail only
            } else {
                StopMain();
            }
        }
    }
    for (auto& s : _OneShots) s.time += dt;
    std::erase_if(_OneShots, [](const Shot& s) {
        if (s.time < s.clip->lengthExact()) return false;
        MixerBackend::Stop(s.voice);
        return true;
    });
}

}  // namespace engine
