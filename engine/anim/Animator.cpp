/*
 * Plays one named state at a time, each a clip with a speed and an optional follow-up state. Play
 * looks the state up and Enter gives it a new playhead; the driver then calls Step, which advances
 * the playhead, poses the object, sends the clip events and, at the end, raises StateEndedEvent
 * and enters the next state. Handlers may call back into the animator or destroy it, so Step works
 * on local copies and checks that it still exists.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationDriver.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
void StepAnimator(Component& c, float dt) {
    // The cast holds because this function is registered only with Animator instances.
    static_cast<Animator&>(c).Step(dt);
}
}  // namespace

// The playhead and current state are not copied, so a copy doesn't continue the source's playback.
Animator::Animator(const Animator& o)
    : Component(o), DefaultState(o.DefaultState), Speed(o.Speed), _States(o._States) {}

void Animator::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed,
                        const std::string& next) {
    if (!clip) {
        Log::Error("Animator state <" + name + ">: the clip is null");
        return;
    }
    for (auto& s : _States)
        if (s.name == name) {
            // A playhead already running keeps the old clip and speed until the state is entered
            // again.
            s = StateInfo{name, std::move(clip), speed, next};
            return;
        }
    _States.push_back(StateInfo{name, std::move(clip), speed, next});
}

bool Animator::HasState(const std::string& name) const {
    return Find(name) != nullptr;
}

// The pointer goes into _States, so adding a state may invalidate it.
const Animator::StateInfo* Animator::Find(const std::string& name) const {
    for (const auto& s : _States)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Enter(const StateInfo& info, float normalizedTime) {
    _Current = info.name;
    ++_Entered;
    _Playhead = std::make_unique<AnimationState>(info.name, info.clip);
    _Playhead->SetSpeed(info.speed);
    // Also marks a fresh start, so events at the starting time are sent on the first Step. The
    // sampling below shows the pose without waiting for that step.
    _Playhead->SetNormalizedTime(normalizedTime);
    _Playhead->SetEnabled(true);
    if (gameObject()) info.clip->SampleAnimation(*gameObject(), _Playhead->time());
}

bool Animator::Play(const std::string& name, float normalizedTime) {
    const StateInfo* info = Find(name);
    if (!info) {
        Log::Error("Not found animation <" + name + ">");
        return false;
    }
    // A copy, so that Enter doesn't depend on a reference into _States.
    const StateInfo copy = *info;
    Enter(copy, normalizedTime);
    if (isActiveAndEnabled()) AnimationDriver::Add(this, StepAnimator);
    return true;
}

void Animator::Stop() {
    _Current.clear();
    _Playhead.reset();
}

bool Animator::isPlaying() const {
    return _Playhead && _Playhead->enabled();
}

float Animator::normalizedTime() const {
    return _Playhead ? _Playhead->normalizedTime() : 0.f;
}

void Animator::OnEnable() {
    AnimationDriver::Add(this, StepAnimator);
    // OnDisable keeps the playhead, so re-enabling resumes where it was. After Stop the current
    // name is empty, and enabling starts DefaultState again.
    if (_Current.empty() && !DefaultState.empty()) Play(DefaultState);
}

void Animator::OnDisable() {
    AnimationDriver::Remove(this);
}

void Animator::Step(float dt) {
    GameObject* go = gameObject();
    if (!go || !_Playhead || !_Playhead->enabled()) return;
    auto clip = _Playhead->clip();
    const std::string name = _Current;
    // A counter and not the name, so that a handler re-entering the same state is noticed too.
    const int entered = _Entered;
    // Both speeds multiply: dt 0.1 with Speed 2 and a state speed of 0.5 moves the clip by 0.1
    // seconds.
    auto result = _Playhead->Advance(static_cast<double>(dt) * Speed);
    clip->SampleAnimation(*go, _Playhead->time());
    std::vector<AnimationEvent> events;
    // Copied by value because the pointers refer to the clip's list, which a handler could change.
    for (const auto* e : result.events) events.push_back(*e);
    auto self = WeakRef<Animator>(this);
    for (const auto& e : events) {
        const int received = AnimationEvents::Dispatch(*go, e);
        if (!self) return;
        if (received == 0) AnimationEvents::WarnNoReceiver(*go, e, clip->name());
    }
    if (!result.ended) return;
    StateEndedEvent.Raise(name);
    if (!self || _Entered != entered) return;  // a handler entered a state already
    const StateInfo* info = Find(name);
    if (info && !info->next.empty()) {
        // The next state starts at 0; time left over from this step is not carried into it.
        if (const StateInfo* next = Find(info->next))
            Enter(StateInfo(*next), 0.f);
        else
            Log::Error("Not found animation <" + info->next + ">");
    }
}

}  // namespace engine
