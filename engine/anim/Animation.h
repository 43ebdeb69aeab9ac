#pragma once
// The clip player on an object: clips added under names, one AnimationState per clip, a default
// clip. Playing states advance in the Animation phase of each frame; their poses are written into
// the object and its children, their events are dispatched to the object's components
// (AnimationEvents) and FiredEvent, and a state that reaches its end (wrap mode Once) stops there and
// raises ClipEndedEvent in that same phase. A state played backward from normalised time 1 stops at 0.
//
// Copies (Instantiate) take the clips, the default clip and each state's speed and wrap mode; they
// start stopped at time 0.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class Animation : public Component {
public:
    Animation() = default;
    Animation(const Animation& o);

    /// Play the default clip whenever the component becomes enabled (default false).
    bool PlayAutomatically = false;

    /// Raised for every clip event passed, after the object's receivers got it.
    Event<const AnimationEvent&> FiredEvent;
    /// Raised with the state's name when a state reaches its end and stops.
    Event<const std::string&> ClipEndedEvent;

    /// Adds a clip under a name (replacing a clip of that name); the first clip becomes the default.
    AnimationState* AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    /// Removes the state of that name (the default clip too, if it is that one).
    void RemoveClip(const std::string& name);
    /// The state of a clip name, or null.
    AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) const { return GetState(name); }
    /// The states in the order their clips were added.
    std::vector<AnimationState*> States() const;
    int GetClipCount() const { return static_cast<int>(_States.size()); }

    /// The clip played by Play(); setting it adds it under its own name when missing.
    const std::shared_ptr<AnimationClip>& clip() const { return _DefaultClip; }
    void SetClip(std::shared_ptr<AnimationClip> clip);
    /// The state of the default clip, or null.
    AnimationState* DefaultState() const;

    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays the named clip, stopping the others; a finished clip starts over, a playing one goes on.
    /// Unknown names are logged and return false.
    bool Play(const std::string& name);
    /// True while any state plays.
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    /// Stops every state (times are kept; the pose stays as it is).
    void Stop();
    void Stop(const std::string& name);
    /// Sets every state's time to 0.
    void Rewind();
    void Rewind(const std::string& name);
    /// Writes the pose of every enabled state at its current time now.
    void Sample();
    /// Writes the pose of the named clip at `time` now (pose reset); the state's own time is untouched.
    void SampleAt(const std::string& name, float time);

    /// Joins the frame's animation step; plays the default clip when PlayAutomatically is set.
    void OnEnable() override;
    /// Leaves the animation step (states keep their times and flags).
    void OnDisable() override;

    /// One frame of playback; called by the animation driver.
    void Step(float dt);

private:
    std::vector<std::unique_ptr<AnimationState>> _States;
    std::shared_ptr<AnimationClip> _DefaultClip;
    std::string _DefaultName;
    bool _Stepping = false;
    std::vector<std::string> _PendingRemovals;
};

}  // namespace engine
