#pragma once
// The background music: plays its playlist one track after another, each fading in at its start and
// out at its end, with PauseTime seconds of silence between tracks. The first track played is the one
// after index 0. Obeys the player's Music switch (off stops the track at once; on starts the next track
// without waiting out the silence) and Pause, which holds the track where it is (rewarded videos).

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace game {

class Music : public engine::Component {
public:
    /// Set at creation.
    static inline engine::WeakRef<Music> Instance;

    /// The playlist (scene data); a track is decoded when it is about to play.
    std::vector<std::shared_ptr<engine::AudioClipAsset>> BackgroundAudioClips;
    /// Plays the current track (scene data).
    engine::WeakRef<engine::AudioSource> BackgroundAudioSource;
    float PauseTime = 3.f;   // seconds of silence between two tracks (scene data)
    float FadeTime = 5.f;    // seconds of fade-in at a track's start and fade-out at its end; 0: none
    float MaxVolume = 0.2f;  // full volume of the music

    /// Becomes Instance.
    void Awake() override;
    /// Follows the Music switch from now on and starts as it says.
    void Start() override;
    /// Stops following the switch; clears Instance when it is this player.
    void OnDestroy() override;
    /// Fades, silence between tracks, the next track.
    void Update() override;

    /// Holds (true) or continues (false) the music where it is.
    void Pause(bool value);

    /// The Music switch changed.
    void MusicChangedHandler(bool value);

    int CurrentTrack() const { return _CurrentTrack; }
    bool IsOff() const { return _Off; }

private:
    bool _MusicPaused = false;  // in the silence between tracks
    int _CurrentTrack = 0;
    float _PauseTimePassed = 0.f;  // time spent in the current silence
    bool _Off = false;             // switched off or paused
};

}  // namespace game
