/*
 * Plays clips on an object by keeping one state per named clip and advancing the enabled ones each
 * frame. Starting a clip enables its state, disables the others and joins the animation driver,
 * which then calls the step function. A step works in two stages: it first advances and samples
 * the states while copying what they passed, then dispatches events and end notices from those
 * copies. Handlers may therefore change the clips or destroy the component. Removals requested
 * during the first stage wait until it is over.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationDriver.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Animation::Animation(const Animation& o)
    : Component(o),
      PlayAutomatically(o.PlayAutomatically),
      _DefaultClip(o._DefaultClip),
      _DefaultName(o._DefaultName) {
    for (const auto& s : o._States) {
        // States are rebuilt because they are uniquely owned; the clips themselves are shared with
        // the original. Time and enabled flag are not carried over.
        auto copy = std::make_unique<AnimationState>(s->name(), s->clip());
        copy->SetSpeed(s->speed());
        copy->SetWrapMode(s->wrapMode());
        _States.push_back(std::move(copy));
    }
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
    if (!clip) {
        Log::Error("AddClip <" + name + "> on <" + (gameObject() ? gameObject()->name() : "") +
                   ">: the clip is null");
        return nullptr;
    }
    for (auto& s : _States)
        if (s->name() == name) {
            // The old state is destroyed here, so pointers to it obtained earlier become invalid;
            // the new one keeps its place in the order.
            s = std::make_unique<AnimationState>(name, clip);
            if (_DefaultName == name) _DefaultClip = clip;
            return s.get();
        }
    _States.push_back(std::make_unique<AnimationState>(name, clip));
    if (!_DefaultClip) {
        _DefaultClip = clip;
        _DefaultName = name;
    }
    return _States.back().get();
}

void Animation::RemoveClip(const std::string& name) {
    // Erasing now would invalidate the loop in Step that is walking the states, so the name is
    // queued and Step removes it afterwards.
    if (_Stepping) {
        _PendingRemovals.push_back(name);
        return;
    }
    std::erase_if(_States, [&](const auto& s) { return s->name() == name; });
    if (_DefaultName == name) {
        _DefaultClip.reset();
        _DefaultName.clear();
    }
}

AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& s : _States)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<AnimationState*> Animation::States() const {
    std::vector<AnimationState*> out;
    for (const auto& s : _States) out.push_back(s.get());
    return out;
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) {
        _DefaultClip.reset();
        _DefaultName.clear();
        return;
    }
    // A clip already present under some name is reused with that name, which may differ from the
    // clip's own.
    for (const auto& s : _States)
        if (s->clip() == clip) {
            _DefaultClip = clip;
            _DefaultName = s->name();
            return;
        }
    const std::string name = clip->name();
    // The default is set before AddClip, which then finds it filled in and leaves it alone; a
    // state that already has this name is replaced.
    _DefaultClip = clip;
    _DefaultName = name;
    AddClip(clip, name);
}

AnimationState* Animation::DefaultState() const {
    return _DefaultClip ? GetState(_DefaultName) : nullptr;
}

bool Animation::Play() {
    if (!_DefaultClip) return false;
    return Play(_DefaultName);
}

bool Animation::Play(const std::string& name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Error("Not found animation <" + name + ">");
        return false;
    }
    for (auto& s : _States)
        if (s.get() != state) s->SetEnabled(false);
    // Tested before the state is enabled, as afterwards it would look like one already playing and
    // a finished clip would not be prepared again.
    if (!state->enabled()) state->PrepareToPlay();
    state->SetEnabled(true);
    // On an inactive component the state is still enabled; OnEnable joins the driver later and
    // playback starts then.
    if (isActiveAndEnabled())
        AnimationDriver::Add(this, [](Component& c, float dt) { static_cast<Animation&>(c).Step(dt); });
    return true;
}

bool Animation::isPlaying() const {
    return std::any_of(_States.begin(), _States.end(), [](const auto& s) { return s->enabled(); });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled();
}

void Animation::Stop() {
    for (auto& s : _States) s->SetEnabled(false);
}

void Animation::Stop(const std::string& name) {
    if (auto* s = GetState(name)) s->SetEnabled(false);
}

void Animation::Rewind() {
    for (auto& s : _States) s->SetTime(0.f);
}

void Animation::Rewind(const std::string& name) {
    if (auto* s = GetState(name)) s->SetTime(0.f);
}

void Animation::Sample() {
    if (!gameObject()) return;
    for (auto& s : _States)
        if (s->enabled()) s->clip()->SampleAnimation(*gameObject(), s->time());
}

void Animation::SampleAt(const std::string& name, float time) {
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Error("Not found animation <" + name + ">");
        return;
    }
    if (gameObject()) s->clip()->SampleAnimation(*gameObject(), time);
}

void Animation::OnEnable() {
    AnimationDriver::Add(this, [](Component& c, float dt) { static_cast<Animation&>(c).Step(dt); });
    // A default state left enabled by OnDisable goes on from its kept time, since Play prepares
    // only states that are not enabled.
    if (PlayAutomatically) Play();
}

void Animation::OnDisable() {
    AnimationDriver::Remove(this);
}

void Animation::Step(float dt) {
    GameObject* go = gameObject();
    if (!go) return;
    // What each playing state passed this frame, copied: handlers may replace clips and states.
    struct Passed {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        std::vector<AnimationEvent> events;
        bool ended = false;
    };
    std::vector<Passed> passed;
    _Stepping = true;
    // States are sampled in the order added, so where two write the same property the later one
    // wins.
    for (auto& s : _States) {
        if (!s->enabled()) continue;
        auto result = s->Advance(dt);
        s->clip()->SampleAnimation(*go, s->time());
        Passed p{s->name(), s->clip(), {}, result.ended};
        for (const AnimationEvent* e : result.events) p.events.push_back(*e);
        passed.push_back(std::move(p));
    }
    // Must be cleared before the queued removals run, or RemoveClip would only queue them again.
    _Stepping = false;
    auto removals = std::move(_PendingRemovals);
    _PendingRemovals.clear();
    for (const auto& name : removals) RemoveClip(name);

    // A handler may destroy this component, so the weak reference is checked after each dispatch
    // and raise, before members are touched again.
    auto self = WeakRef<Animation>(this);
    for (const auto& p : passed) {
        for (const auto& e : p.events) {
            const int received = AnimationEvents::Dispatch(*go, e);
            if (!self) return;
            // The warning needs both conditions: an event that no component received is still
            // handled if FiredEvent has a listener.
            if (received == 0 && !FiredEvent.HasListeners())
                AnimationEvents::WarnNoReceiver(*go, e, p.clip->name());
            FiredEvent.Raise(e);
            if (!self) return;
        }
    }
    // End notices follow the events of all states, so a listener that starts another clip does so
    // after this frame's events are delivered.
    for (const auto& p : passed) {
        if (!p.ended) continue;
        ClipEndedEvent.Raise(p.name);
        if (!self) return;
    }
}

}  // namespace engine
