#pragma once
// One clip set on a track of a SkeletonAnimation. Its notifications:
//   StartEvent     when the entry becomes current;
//   CompleteEvent  each time the clip reaches its end (every loop for a looping entry, once otherwise);
//   EndEvent       when the entry is replaced on its track or the track is cleared (not on completion).
// Notifications are queued while the animation steps and delivered in order after it, so a handler may
// set the next clip at once (the replaced entry's EndEvent then follows its CompleteEvent).

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"

namespace engine {

class TrackEntry {
public:
    TrackEntry(int track, std::string name, std::shared_ptr<AnimationClip> clip, bool loop)
        : _Track(track), _Name(std::move(name)), _Clip(std::move(clip)), _Loop(loop) {}

    Event<TrackEntry&> StartEvent;
    Event<TrackEntry&> CompleteEvent;
    Event<TrackEntry&> EndEvent;

    int trackIndex() const { return _Track; }
    /// The clip's name as asked for (also when it was not found).
    const std::string& animationName() const { return _Name; }
    /// The clip, or null when the name was unknown (such an entry lasts 0 seconds).
    const std::shared_ptr<AnimationClip>& clip() const { return _Clip; }
    bool loop() const { return _Loop; }
    void SetLoop(bool loop) { _Loop = loop; }
    /// Seconds since the entry started (scaled by its own and the animation's time scale).
    float trackTime() const { return _TrackTime; }
    /// The clip's duration in seconds.
    float animationEnd() const { return _Clip ? _Clip->length() : 0.f; }
    /// Speed of this entry (default 1).
    float timeScale() const { return _TimeScale; }
    void SetTimeScale(float scale) { _TimeScale = scale; }
    /// True once the entry was replaced or cleared.
    bool isEnded() const { return _Ended; }
    /// The time the clip is sampled at: wrapped for looping entries, held at the end otherwise.
    float AnimationTime() const;

private:
    friend class SkeletonAnimation;
    int _Track;
    std::string _Name;
    std::shared_ptr<AnimationClip> _Clip;
    bool _Loop;
    float _TrackTime = 0.f;
    float _TimeScale = 1.f;
    int _CompletedLoops = 0;
    bool _Ended = false;
};

}  // namespace engine
