#pragma once
// Plays one clip of the clip player on the same object forward (opening, at ForwardSpeed) or backward
// (closing, at BackwardSpeed) and reports the end of each direction through a single assignable slot.
// Reversing a run mid-way continues the clip from where it is in the new direction and reports the
// interrupted direction's end at once. End notifications run from this component's per-frame step.

#include <functional>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Animation;
class AnimationState;
}  // namespace engine

namespace game {

class SimpleAnimationComponent : public engine::Component {
public:
    enum class AnimState { None = 0, Forward = 1, Backward = 2 };

    /// The clip player of this object (scene data).
    engine::WeakRef<engine::Animation> Anim;
    /// Playback speed for opening (default 1).
    float ForwardSpeed = 1.f;
    /// Playback speed for closing (default −2: reversed, twice as fast).
    float BackwardSpeed = -2.f;
    /// Run when a forward playback ends (set before starting, cleared by the one who set it).
    std::function<void()> ForwardEndedEvent;
    /// Run when a backward playback ends.
    std::function<void()> BackwardEndedEvent;

    /// Creation: selects the player's default clip.
    void Awake() override;
    /// Every frame: a run that has stopped reports its direction's end.
    void Update() override;

    /// Plays the clip forward from its start, after `delay` seconds when not 0; a backward run in
    /// progress turns round where it is and reports its end at once.
    void PlayForward(float delay = 0.f);
    /// Plays the clip backward from its end; a forward run in progress turns round where it is and
    /// reports its end at once.
    void PlayBackward();
    /// Selects the clip called `name` (logged when there is none; the previous clip stays).
    void SetAnimation(const std::string& name);
    /// Selects `name`, or `name` + "_ws" on wide screens (logged when there is none).
    void SetSecondAnim(const std::string& name);

    /// Clip length at the forward and backward speeds, in seconds.
    float LengthForward() const;
    float LengthBackward() const;
    AnimState AnimationState() const { return _AnimState; }
    /// The player is playing.
    bool IsPlaying() const;
    /// Samples the default clip at time 0 (pose reset) and leaves it stopped.
    void Rewind();
    /// Writes the selected clip's pose at a fraction of its length, without playing it.
    void Pose(float normalizedTime);

private:
    engine::AnimationState* State() const;
    bool Select(const std::string& name);
    void StartAt(float normalizedTime);
    engine::Coroutine DelayedStart(float delay);

    std::string _State;  // name of the selected clip's state
    AnimState _AnimState = AnimState::None;
    bool _StartPending = false;  // a delayed forward start has not begun yet
};

}  // namespace game
