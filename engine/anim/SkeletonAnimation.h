#pragma once
// The skeletal-animation component: clips from a SkeletonData set on numbered tracks, with or without
// looping. Each frame (Animation phase) every track's entry advances and its clip is sampled onto the
// object's sprite parts, track 0 first, so higher tracks win where they animate the same property.
// Completion and end notifications are raised on the entry and, for every entry, on this component.
// Unknown clip names are logged and give an entry that lasts 0 seconds (it completes on the next
// step), so effects waiting for completion still finish.
//
// Copies (Instantiate) take the data, the starting clip and the time scale, not the tracks.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& o);

    /// The named clips this animation plays.
    std::shared_ptr<SkeletonData> Data;
    /// Clip set on track 0 when the component wakes up, if the track is still empty (empty: none).
    std::string AnimationName;
    /// Whether that starting clip loops.
    bool Loop = false;
    /// Speed of every track (default 1).
    float TimeScale = 1.f;

    /// Raised for every entry of every track, after the entry's own notification.
    Event<TrackEntry&> StartEvent;
    Event<TrackEntry&> CompleteEvent;
    Event<TrackEntry&> EndEvent;

    /// Sets a clip on a track, replacing (and ending) the current entry; returns the new entry.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    /// The entry playing on a track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    /// Ends the entry on a track (the pose stays as it is).
    void ClearTrack(int track);
    void ClearTracks();
    /// The duration in seconds of a clip of the data; unknown names are logged and give 0.
    float GetDuration(const std::string& name) const;
    /// The clip of that name in the data, or null.
    std::shared_ptr<AnimationClip> FindAnimation(const std::string& name) const;

    /// Sets the starting clip on track 0 unless something was set there already.
    void Awake() override;
    /// Joins the frame's animation step.
    void OnEnable() override;
    /// Leaves the animation step (the tracks are kept).
    void OnDisable() override;
    /// One frame: advances every track, samples the clips, delivers the notifications.
    void Step(float dt);

private:
    enum class Note { Start, Complete, End };
    struct Pending {
        std::shared_ptr<TrackEntry> entry;
        Note note;
    };
    void Queue(std::shared_ptr<TrackEntry> entry, Note note) { _Queue.push_back({std::move(entry), note}); }
    void Drain();
    void Apply();

    std::vector<std::shared_ptr<TrackEntry>> _Tracks;
    std::vector<Pending> _Queue;
    bool _Draining = false;
};

}  // namespace engine
