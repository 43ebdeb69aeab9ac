/*
 * Plays clips on numbered tracks and reports their start, completion and end. SetAnimation and the
 * clear methods change the track slots and put notes in a queue; Step advances the entries, queues
 * completions and samples the pose. Drain then delivers the queue, so event handlers run only
 * after the tracks and the pose are up to date. Handlers may call back into the component or
 * destroy it, which shapes most of the code in Drain.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationDriver.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
void StepSkeleton(Component& c, float dt) {
    static_cast<SkeletonAnimation&>(c).Step(dt);
}
// Valid tracks are 0 to 63. The limit bounds how far a single call can grow the track list.
constexpr int kMaxTracks = 64;
}  // namespace

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : Component(o), Data(o.Data), AnimationName(o.AnimationName), Loop(o.Loop), TimeScale(o.TimeScale) {}

std::shared_ptr<AnimationClip> SkeletonAnimation::FindAnimation(const std::string& name) const {
    return Data ? Data->FindAnimation(name) : nullptr;
}

float SkeletonAnimation::GetDuration(const std::string& name) const {
    auto clip = FindAnimation(name);
    if (!clip) {
        Log::Error("Not found animation <" + name + ">");
        return 0.f;
    }
    return clip->length();
}

// A track out of range is logged and replaced by track 0, so the call then ends whatever plays
// there. An unknown clip still yields an entry, never null.
std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Error("SetAnimation <" + name + ">: no track " + std::to_string(track));
        track = 0;
    }
    auto clip = FindAnimation(name);
    if (!clip) Log::Error("Not found animation <" + name + ">");
    auto entry = std::make_shared<TrackEntry>(track, name, clip, loop);
    // Growing leaves empty slots below the new one: track 3 on an empty list makes four slots, of
    // which 0 to 2 are null. Code that walks the tracks must therefore check for null.
    if (static_cast<int>(_Tracks.size()) <= track) _Tracks.resize(static_cast<std::size_t>(track) + 1);
    auto& slot = _Tracks[static_cast<std::size_t>(track)];
    if (slot) {
        slot->_Ended = true;
        // The queue holds its own reference, which keeps the old entry alive until its EndEvent is
        // raised. Queued first, it is reported before the new entry's start.
        Queue(slot, Note::End);
    }
    slot = entry;
    Queue(entry, Note::Start);
    // Shows the first frame at once instead of leaving the old pose up until the next step.
    if (clip && gameObject()) clip->SampleAnimation(*gameObject(), 0.f);
    if (isActiveAndEnabled()) AnimationDriver::Add(this, StepSkeleton);
    // Outside a handler this raises the entry's StartEvent before the caller receives the entry,
    // so use the component's StartEvent to observe the start. Within a handler the outer drain
    // raises it later.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(_Tracks.size())) return nullptr;
    return _Tracks[static_cast<std::size_t>(track)];
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(_Tracks.size())) return;
    auto& slot = _Tracks[static_cast<std::size_t>(track)];
    if (!slot) return;
    slot->_Ended = true;
    Queue(slot, Note::End);
    slot.reset();
    Drain();
}

void SkeletonAnimation::ClearTracks() {
    for (auto& slot : _Tracks) {
        if (!slot) continue;
        slot->_Ended = true;
        Queue(slot, Note::End);
        slot.reset();
    }
    // Delivery waits until all slots are empty, because a handler that sets a new clip could
    // resize the list while the loop is walking it.
    Drain();
}

void SkeletonAnimation::Awake() {
    if (!AnimationName.empty() && !GetCurrent(0)) SetAnimation(0, AnimationName, Loop);
}

void SkeletonAnimation::OnEnable() {
    AnimationDriver::Add(this, StepSkeleton);
}

void SkeletonAnimation::OnDisable() {
    AnimationDriver::Remove(this);
}

void SkeletonAnimation::Step(float dt) {
    for (std::size_t i = 0; i < _Tracks.size(); ++i) {
        auto entry = _Tracks[i];
        if (!entry) continue;
        entry->_TrackTime += dt * TimeScale * entry->_TimeScale;
        const float end = entry->animationEnd();
        if (entry->_Loop && end > 0.f) {
            // A 1 s clip at track time 2.5 has 2 full loops; if none was reported yet, two
            // completions are queued.
            const int loops = static_cast<int>(std::floor(entry->_TrackTime / end));
            // Several loops in one step (a long frame) complete once each.
            for (; entry->_CompletedLoops < loops; ++entry->_CompletedLoops) Queue(entry, Note::Complete);
        } else if (entry->_CompletedLoops == 0 && entry->_TrackTime >= end) {
            entry->_CompletedLoops = 1;
            Queue(entry, Note::Complete);
        }
    }
    // Sampling comes before delivery so that a clip set by a handler shows its first frame over
    // this step's pose, not under it.
    Apply();
    Drain();
}

void SkeletonAnimation::Apply() {
    GameObject* go = gameObject();
    if (!go) return;
    // Finished entries stay on their track and are sampled at their end time, which holds the last
    // pose.
    for (const auto& entry : _Tracks)
        if (entry && entry->_Clip) entry->_Clip->SampleAnimation(*go, entry->AnimationTime());
}

void SkeletonAnimation::Drain() {
    if (_Draining) return;  // the outer drain delivers what handlers queue
    _Draining = true;
    auto self = WeakRef<SkeletonAnimation>(this);
    std::size_t i = 0;
    // A throwing handler must not leave the queue stuck: drop what was delivered and let it through.
    struct Unstick {
        SkeletonAnimation* owner;
        WeakRef<SkeletonAnimation>& alive;
        std::size_t& delivered;
        ~Unstick() {
            if (!alive || !owner->_Draining) return;
            owner->_Queue.erase(owner->_Queue.begin(),
                                owner->_Queue.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(delivered + 1, owner->_Queue.size())));
            owner->_Draining = false;
        }
    } unstick{this, self, i};
    // The size is read again on each pass because handlers may append notes. The note is copied
    // since an append can move the queue's storage, and the copy keeps the entry alive even if the
    // component is destroyed.
    for (; i < _Queue.size(); ++i) {
        const Pending p = _Queue[i];
        TrackEntry& e = *p.entry;
        switch (p.note) {
            case Note::Start:
                e.StartEvent.Raise(e);
                if (self) StartEvent.Raise(e);
                break;
            case Note::Complete:
                e.CompleteEvent.Raise(e);
                if (self) CompleteEvent.Raise(e);
                break;
            case Note::End:
                e.EndEvent.Raise(e);
                if (self) EndEvent.Raise(e);
                break;
        }
        // A handler destroyed this component, so no member may be touched from here on.
        if (!self) return;
    }
    _Queue.clear();
    _Draining = false;
}

}  // namespace engine
