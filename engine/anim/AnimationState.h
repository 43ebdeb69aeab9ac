#pragma once
// The playback state of one clip in a clip player: speed (negative plays backward), time, enabled
// (playing) and the wrap mode at the clip's ends.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

    const std::string& name() const { return _Name; }
    const std::shared_ptr<AnimationClip>& clip() const { return _Clip; }

    float speed() const { return _Speed; }
    /// Playback speed: 1 is normal, negative plays backward; may change while playing.
    void SetSpeed(float speed) { _Speed = speed; }
    /// Seconds into the clip.
    float time() const { return static_cast<float>(_Time); }
    void SetTime(float seconds);
    /// Time as a fraction of the length (0 for an empty clip).
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float length() const { return _Clip ? _Clip->length() : 0.f; }
    /// True while the state plays.
    bool enabled() const { return _Enabled; }
    void SetEnabled(bool enabled);
    /// The mode at the ends: this state's own one, else the clip's (Once when both are Default).
    WrapMode wrapMode() const;
    void SetWrapMode(WrapMode mode) { _WrapMode = mode; }

    struct StepResult {
        std::vector<const AnimationEvent*> events;  // events passed, in the order they were passed
        bool ended = false;                         // reached its end and stopped (Once)
    };
    /// Moves the time on by dt × speed, wrapping or stopping at the ends; collects the events passed.
    /// Called by the players in the animation phase.
    StepResult Advance(double dt);
    /// Rewinds to the start of the current direction when the state rests at the end it plays toward
    /// (a finished clip played again starts over); called when a player starts the state.
    void PrepareToPlay();

private:
    void Collect(double from, double to, bool includeFrom, StepResult& out) const;

    std::string _Name;
    std::shared_ptr<AnimationClip> _Clip;
    float _Speed = 1.f;
    double _Time = 0.0;
    bool _Enabled = false;
    bool _FreshStart = false;  // the next step includes events at the starting time
    WrapMode _WrapMode = WrapMode::Default;
};

}  // namespace engine
