/*
 * Plays one clip in either direction and tells its user when the movement ends. PlayForward and
 * PlayBackward set the speed and _AnimState, and Update polls the clip and raises the matching
 * ended event once it stops. A request made while the clip runs only changes the speed and raises
 * the opposite direction's event at once. _State names the clip in use: the default one from Awake
 * until Select changes it.
 */
#include "game/ui/SimpleAnimationComponent.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/common/Globals.h"

namespace game {

void SimpleAnimationComponent::Awake() {
    if (!Anim) Anim = GetComponent<engine::Animation>();
    if (engine::Animation* a = Anim.Get())
        if (engine::AnimationState* s = a->DefaultState()) _State = s->name();
}

engine::AnimationState* SimpleAnimationComponent::State() const {
    engine::Animation* a = Anim.Get();
    return a && !_State.empty() ? a->GetState(_State) : nullptr;
}

bool SimpleAnimationComponent::IsPlaying() const {
    const engine::Animation* a = Anim.Get();
    return a && a->isPlaying();
}

void SimpleAnimationComponent::StartAt(float normalizedTime) {
    engine::AnimationState* s = State();
    // With no clip nothing starts, yet the caller has set _AnimState, so the next Update still
    // raises the ended event and whoever waits for it goes on.
    if (!s) return;
    s->SetNormalizedTime(normalizedTime);
    Anim->Play(_State);
}

engine::Coroutine SimpleAnimationComponent::DelayedStart(float delay) {
    co_await engine::WaitSeconds(delay);
    _StartPending = false;
    // Another request may have started the clip during the wait; it is not restarted then.
    if (!IsPlaying()) StartAt(0.f);
}

void SimpleAnimationComponent::PlayForward(float delay) {
    if (engine::AnimationState* s = State()) s->SetSpeed(ForwardSpeed);
    // Set before the handler below runs, because handlers read AnimationState to learn whether a
    // close has turned into an opening.
    _AnimState = AnimState::Forward;
    if (IsPlaying()) {
        // The interrupted movement will not reach its own end, so its handler is told now. It is
        // called through a copy because handlers may clear the member while running.
        if (auto ended = BackwardEndedEvent) ended();
        return;
    }
    if (delay != 0.f && isActiveAndEnabled()) {
        _StartPending = true;
        StartCoroutine(DelayedStart(delay));
        return;
    }
    StartAt(0.f);
}

void SimpleAnimationComponent::PlayBackward() {
    // Cancels a delayed opening, which would otherwise start after this close.
    _StartPending = false;
    StopAllCoroutines();
    if (engine::AnimationState* s = State()) s->SetSpeed(BackwardSpeed);
    _AnimState = AnimState::Backward;
    if (IsPlaying()) {
        if (auto ended = ForwardEndedEvent) ended();
        return;
    }
    StartAt(1.f);
}

void SimpleAnimationComponent::Update() {
    // A delayed start counts as running until it has begun.
    if (_AnimState == AnimState::None || _StartPending || IsPlaying()) return;
    std::function<void()> ended = _AnimState == AnimState::Forward ? ForwardEndedEvent : BackwardEndedEvent;
    // Reset before the call, so that a play started by the handler keeps its own state and the
    // event is not raised again on the next frame.
    _AnimState = AnimState::None;
    if (ended) ended();
}

bool SimpleAnimationComponent::Select(const std::string& name) {
    engine::Animation* a = Anim.Get();
    // A failed selection leaves the current clip and _State as they were.
    if (!a || !a->GetState(name)) return false;
    a->SetClip(a->GetState(name)->clip());
    _State = name;
    return true;
}

void SimpleAnimationComponent::SetAnimation(const std::string& name) {
    if (!Select(name)) engine::Log::Error("SetAnimation not found " + name);
}

void SimpleAnimationComponent::SetSecondAnim(const std::string& name) {
    const std::string wanted = Globals::WideScreen ? name + "_ws" : name;
    if (!Select(wanted)) engine::Log::Error("Not found animation <" + wanted + ">");
}

float SimpleAnimationComponent::LengthForward() const {
    const engine::AnimationState* s = State();
    return s ? std::fabs(s->length() * ForwardSpeed) : 0.f;
}

float SimpleAnimationComponent::LengthBackward() const {
    const engine::AnimationState* s = State();
    return s ? std::fabs(s->length() * BackwardSpeed) : 0.f;
}

void SimpleAnimationComponent::Rewind() {
    engine::Animation* a = Anim.Get();
    // Works on the component's default clip, which need not be the one named by _State.
    if (!a || !a->DefaultState()) return;
    const std::string name = a->DefaultState()->name();
    a->Stop(name);
    a->SampleAt(name, 0.f);
}

}  // namespace game

namespace game {

void SimpleAnimationComponent::Pose(float normalizedTime) {
    engine::AnimationState* s = State();
    // Does nothing while the clip plays. For a 2 s clip, 0.5 samples the pose at 1 s.
    if (s && !IsPlaying()) Anim->SampleAt(_State, normalizedTime * s->length());
}

}  // namespace game
