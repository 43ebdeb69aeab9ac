/*
 * Runs the playlist as a small state machine in Update: a track plays with its volume following
 * the play position, its end is marked on one frame, the silence is timed on later frames, then
 * the next track starts and the one after it is prefetched. _MusicPaused, _PauseTimePassed and
 * _CurrentTrack hold that state, and _Off freezes it. Both the profile's change event and Pause
 * write _Off.
 */
#include "game/audio/Music.h"

#include "engine/core/Time.h"
#include "game/profile/Profile.h"

namespace game {

namespace {
// The Music switch; music plays before a profile exists (reading the switch must not make one).
bool MusicOn() {
    return !Profile::Instance() || Profile::Music();
}
}  // namespace

void Music::Awake() {
    Instance = this;
}

void Music::Start() {
    _Off = false;
    Profile::MusicChangedEvent.Add(this, &Music::MusicChangedHandler);
    // Applies the switch as it stands now, which also fills the silence timer so that the first
    // track does not wait out PauseTime.
    MusicChangedHandler(MusicOn());
}

void Music::OnDestroy() {
    Profile::MusicChangedEvent.Remove(this, &Music::MusicChangedHandler);
    if (Instance.Get() == this) Instance = nullptr;
}

void Music::MusicChangedHandler(bool value) {
    _Off = !value;
    if (_Off) {
        if (engine::AudioSource* source = BackgroundAudioSource.Get()) source->Stop();
    } else {
        // The next frame marks the silence, the one after ends it.
        _PauseTimePassed = PauseTime;
    }
}

void Music::Pause(bool value) {
    _Off = value;
    engine::AudioSource* source = BackgroundAudioSource.Get();
    if (!source) return;
    if (value)
        source->Pause();
    else
        source->UnPause();
}

void Music::Update() {
    // Pause(false) clears _Off even while the Music switch is off, so the switch is tested here as
    // well.
    if (_Off || !MusicOn()) return;
    engine::AudioSource* source = BackgroundAudioSource.Get();
    if (!source) return;
    if (source->isPlaying()) {
        const float t = source->time();
        const float length = source->length();
        // With MaxVolume 0.2 and FadeTime 5, a track 2.5 seconds in plays at 0.1. The FadeTime
        // test also keeps zero out of the division.
        if (FadeTime > 0.f && t <= FadeTime)
            source->SetVolume(MaxVolume * t / FadeTime);
        else if (FadeTime > 0.f && t >= length - FadeTime)
            source->SetVolume(MaxVolume * (length - t) / FadeTime);
        else if (source->volume() != MaxVolume)
            source->SetVolume(MaxVolume);
    } else if (!_MusicPaused) {
        _MusicPaused = true;
    } else {
        _PauseTimePassed += engine::Time::DeltaTime();
        if (_PauseTimePassed > PauseTime && !BackgroundAudioClips.empty()) {
            _MusicPaused = false;
            const auto& previous =
                BackgroundAudioClips[static_cast<std::size_t>(_CurrentTrack) % BackgroundAudioClips.size()];
            // _CurrentTrack starts at 0, so a list of three plays 1, 2, 0, while a single track
            // wraps to itself and is neither released nor prefetched again.
            _CurrentTrack = (_CurrentTrack + 1) % static_cast<int>(BackgroundAudioClips.size());
            _PauseTimePassed = 0.f;
            const auto& track = BackgroundAudioClips[static_cast<std::size_t>(_CurrentTrack)];
            // Only the playing track and the one after it are kept decoded.
            if (previous && previous != track) previous->Release();
            source->Clip = track ? track->Get() : nullptr;
            source->SetVolume(0.f);
            // Without a clip nothing starts; the next frame marks a new silence, after which the
            // list moves on.
            if (source->Clip) source->Play();
            // The track after this one decodes while this one plays.
            const auto& next = BackgroundAudioClips[static_cast<std::size_t>(
                (_CurrentTrack + 1) % static_cast<int>(BackgroundAudioClips.size()))];
            if (next && next != track) next->Prefetch();
        }
    }
}

}  // namespace game
