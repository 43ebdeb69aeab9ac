/*
 * Moves a clip's playback time and gathers the events it passes. Advance computes the new time,
 * wraps or stops it according to wrapMode, and calls Collect for each stretch covered.
 * _FreshStart, set by SetTime and by enabling, makes the next Advance include events lying exactly
 * at the starting time.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

namespace engine {

namespace {
// Times this close to an end count as having reached it, so that steps that add up to the length
// exactly (apart from rounding) end on that step and not one later.
constexpr double kEndSlack = 1e-5;
}  // namespace

AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : _Name(std::move(name)), _Clip(std::move(clip)) {}

void AnimationState::SetTime(float seconds) {
    _Time = std::isfinite(seconds) ? seconds : 0.0;
    _FreshStart = true;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.f ? static_cast<float>(_Time / len) : 0.f;
}

void AnimationState::SetNormalizedTime(float t) {
    SetTime(t * length());
}

void AnimationState::SetEnabled(bool enabled) {
    // Enabling a state that already plays must not set the flag, or an event at the current time
    // could be collected twice.
    if (enabled && !_Enabled) _FreshStart = true;
    _Enabled = enabled;
}

WrapMode AnimationState::wrapMode() const {
    if (_WrapMode != WrapMode::Default) return _WrapMode;
    if (_Clip && _Clip->wrapMode() != WrapMode::Default) return _Clip->wrapMode();
    return WrapMode::Once;
}

// A loop needs no rewind because Advance wraps it. A forward state resting at 2 of 2 seconds goes
// back to 0, and a backward one resting at 0 goes to 2.
void AnimationState::PrepareToPlay() {
    const double len = length();
    if (wrapMode() == WrapMode::Loop) return;
    if (_Speed > 0.f && _Time >= len - kEndSlack)
        SetTime(0.f);
    else if (_Speed < 0.f && _Time <= kEndSlack)
        SetTime(static_cast<float>(len));
}

// The start is normally excluded and the end included, so an event at 0.5 belongs to the step 0 to
// 0.5 and not to the one from 0.5 to 1. The pointers collected refer to the clip's own event list
// and are valid only as long as it is unchanged.
void AnimationState::Collect(double from, double to, bool includeFrom, StepResult& out) const {
    if (!_Clip) return;
    const auto& events = _Clip->events();
    if (to >= from) {
        for (const auto& e : events)
            if ((e.time > from || (includeFrom && e.time >= from)) && e.time <= to) out.events.push_back(&e);
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((it->time < from || (includeFrom && it->time <= from)) && it->time >= to)
                out.events.push_back(&*it);
    }
}

AnimationState::StepResult AnimationState::Advance(double dt) {
    StepResult out;
    if (!_Enabled) return out;
    const double len = length();
    const bool fresh = _FreshStart;
    _FreshStart = false;
    const double from = _Time;
    double to = _Time + dt * _Speed;
    const WrapMode mode = wrapMode();

    // A loop of zero length can't wrap and falls through to the end handling below.
    if (mode == WrapMode::Loop && len > 0.0) {
        if (_Speed >= 0.f) {
            bool include = fresh;
            double start = from;
            // With length 1, time 0.9 and a step of 0.3, this collects 0.9 to 1, then 0 to 0.2
            // with events at 0 included. A long step may go round several times.
            while (to >= len) {
                Collect(start, len, include, out);
                to -= len;
                start = 0.0;
                include = true;
            }
            Collect(start, to, include, out);
        } else {
            bool include = fresh;
            double start = from;
            while (to < 0.0) {
                Collect(start, 0.0, include, out);
                to += len;
                start = len;
                include = true;
            }
            Collect(start, to, include, out);
        }
        _Time = to;
        return out;
    }

    if (_Speed >= 0.f && to >= len - kEndSlack) {
        // Collects up to the full length and not to `to`, so events within the slack at the end
        // are not lost.
        Collect(from, len, fresh, out);
        _Time = len;
        // ClampForever stays enabled at the end; its later steps cover an empty stretch and
        // collect nothing.
        out.ended = mode == WrapMode::Once;
    } else if (_Speed < 0.f && to <= kEndSlack) {
        Collect(from, 0.0, fresh, out);
        _Time = 0.0;
        out.ended = mode == WrapMode::Once;
    } else {
        Collect(from, to, fresh, out);
        _Time = to;
    }
    if (out.ended) _Enabled = false;
    return out;
}

}  // namespace engine
