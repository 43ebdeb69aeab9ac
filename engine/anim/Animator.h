#pragma once
// A player of named states ("Idle", "Shake", "Fade", "Win"), each a clip with a speed and an optional
// state that follows when a non-looping clip ends. One state plays at a time; playing a state
// starts its clip from the beginning (or a given normalised time). The default state is entered when
// the component is enabled without a current state. A state that ends without a follow-up holds its
// last pose. Stepping, events and StateEndedEvent happen in the Animation phase.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& o);

    /// The state entered when the animator is enabled with no current state (empty: none).
    std::string DefaultState;
    /// Multiplies every state's speed (default 1).
    float Speed = 1.f;

    /// Raised with the state's name when its clip ends (before moving on to the follow-up state).
    Event<const std::string&> StateEndedEvent;

    /// Adds or replaces a state; `next` (optional) is entered when a non-looping clip ends.
    void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed = 1.f,
                  const std::string& next = "");
    bool HasState(const std::string& name) const;

    /// Enters the named state at normalised time `normalizedTime`; unknown names are logged.
    bool Play(const std::string& name, float normalizedTime = 0.f);
    /// Leaves the current state (the pose stays).
    void Stop();
    /// The current state's name (empty when none).
    const std::string& currentState() const { return _Current; }
    bool IsInState(const std::string& name) const { return !_Current.empty() && _Current == name; }
    /// True while the current state's clip is running (a looping state always is).
    bool isPlaying() const;
    /// Normalised time of the current state (0 when none).
    float normalizedTime() const;

    /// Joins the frame's animation step; enters DefaultState when no state is current.
    void OnEnable() override;
    /// Leaves the animation step (the current state is kept).
    void OnDisable() override;
    /// One frame of playback; called by the animation driver.
    void Step(float dt);

private:
    struct StateInfo {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.f;
        std::string next;
    };
    const StateInfo* Find(const std::string& name) const;
    void Enter(const StateInfo& info, float normalizedTime);

    std::vector<StateInfo> _States;
    std::string _Current;
    std::unique_ptr<AnimationState> _Playhead;
    int _Entered = 0;  // counts state entries, so a step notices a handler's Play
};

}  // namespace engine
