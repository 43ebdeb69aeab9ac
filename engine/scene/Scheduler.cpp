/*
 * Runs coroutines and delayed calls from the frame loop. An await_suspend function writes a wait
 * into the coroutine's promise; Tick later finds the innermost wait through Step, tests it with
 * Ready and resumes the sequence once it is over. TickInvokes does the same for plain functions
 * that fall due by game time. Both walk lists in one shared State that has no lock, so its callers
 * belong on one thread. While a walk or a first step is under way, entries are only marked dead,
 * and Compact removes them afterwards.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Waits compare against times accumulated from many small frame steps; this keeps a 0.04 s wait
// with 0.02 s frames from missing its frame by a rounding error.
constexpr double kTimeEpsilon = 1e-6;

// One started sequence. The owner pointer serves only for matching; whether the component still
// exists is read from life, so a destroyed owner is never dereferenced.
struct Task {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> life;
    Coroutine::Handle handle;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

// One delayed call, due at a game time in seconds. A repeat of zero or less means that it runs
// once.
struct InvokeEntry {
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> life;
    Scheduler::InvokeKey key;
    std::function<void()> fn;
    double due = 0.0;
    std::int64_t notBeforeFrame = 0;
    float repeat = -1.f;
    bool dead = false;
};

// Entries are held by pointer so that a Task or InvokeEntry reference stays valid when a callback
// adds entries and the vector reallocates. ticking is a depth, not a flag, because a sequence
// resumed by Tick may itself call Start.
struct State {
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<std::unique_ptr<InvokeEntry>> invokes;
    std::uint64_t nextId = 0;
    int ticking = 0;
};

State& S() {
    static State& s = *new State();  // never destroyed: objects torn down at exit still reach it
    return s;
}

// A coroutine frame must not be destroyed while its body executes. A running task therefore only
// gets stopRequested, and Start or Tick calls Kill again once resume has returned and running is
// false.
void Kill(Task& t) {
    if (t.dead) return;
    if (t.running) {
        t.stopRequested = true;
        return;
    }
    if (t.handle) t.handle.destroy();
    t.handle = {};
    t.dead = true;
}

// Erasing during a walk would shift the indices and free entries still in use, so this does
// nothing until the outermost step has ended.
void Compact() {
    auto& s = S();
    if (s.ticking) return;
    std::erase_if(s.tasks, [](const std::unique_ptr<Task>& t) { return t->dead; });
    std::erase_if(s.invokes, [](const std::unique_ptr<InvokeEntry>& e) { return e->dead; });
}

// Tells whether a wait is over in this kind of step: EndOfFrame waits end only in the end-of-frame
// step, the others only in the frame step. A Child wait is resolved by Step.
bool Ready(const Coroutine::promise_type& p, bool endOfFrame) {
    const std::int64_t frame = Time::FrameCount();
    switch (p.wait) {
        case WaitKind::None:
            return !endOfFrame;
        case WaitKind::Frame:
            return !endOfFrame && frame >= p.notBeforeFrame;
        case WaitKind::GameSeconds:
            return !endOfFrame && frame >= p.notBeforeFrame &&
                   Time::GameTimeExact() + kTimeEpsilon >= p.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && frame >= p.notBeforeFrame &&
                   Time::RealtimeExact() + kTimeEpsilon >= p.until;
        case WaitKind::EndOfFrame:
            return endOfFrame && frame >= p.notBeforeFrame;
        case WaitKind::Until:
            // The predicate comes last, so user code is not called before its first permitted
            // frame.
            return !endOfFrame && frame >= p.notBeforeFrame && p.predicate && p.predicate();
        case WaitKind::Child:
            return false;
    }
    return false;
}

// Resumes the sequence (or its innermost nested sequence) if its wait is over; true when it ended.
bool Step(Coroutine::Handle h, bool endOfFrame) {
    auto& p = h.promise();
    if (p.wait == WaitKind::Child) {
        // The recursion reaches the innermost sequence. When that ends, each waiting parent
        // resumes in the same step, so nesting costs no extra frame.
        if (!p.child || !Step(p.child, endOfFrame)) return false;
        p.wait = WaitKind::None;
        p.child = {};
        h.resume();
        return h.done();
    }
    if (!Ready(p, endOfFrame)) return false;
    // Reset before resuming, because the resumed body stores its next wait here; clearing it
    // afterwards would lose that wait.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

}  // namespace

// Rethrows the current exception to get at its message. Nothing propagates out of resume, so the
// failed sequence simply ends and the scheduler goes on with the others.
void Coroutine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in timed sequence: ") + e.what());
    } catch (...) {
        Log::Error("Exception in timed sequence");
    }
}

// Runs the nested sequence's first step at once. If that already finishes it, returning false lets
// the parent continue without suspending; otherwise the parent is marked as waiting for the child.
bool Coroutine::await_suspend(Handle parent) {
    _Handle.resume();
    if (_Handle.done()) return false;
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    p.child = _Handle;
    return true;
}

void WaitFrame::await_suspend(Coroutine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    // A wait begun in frame 10 can end in frame 11 at the earliest, however often Tick runs in
    // frame 10.
    p.notBeforeFrame = Time::FrameCount() + 1;
}

// With 0.02 s frames, a 0.04 s wait begun at 1.00 ends at 1.04, two frames later. A zero or
// negative time still waits until the next frame.
void WaitSeconds::await_suspend(Coroutine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::GameSeconds;
    p.until = Time::GameTimeExact() + seconds;
    p.notBeforeFrame = Time::FrameCount() + 1;
}

void WaitRealtime::await_suspend(Coroutine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::RealSeconds;
    p.until = Time::RealtimeExact() + seconds;
    p.notBeforeFrame = Time::FrameCount() + 1;
}

namespace detail {
bool& InEndOfFramePhase() {
    static bool in = false;
    return in;
}
}  // namespace detail

void WaitEndOfFrame::await_suspend(Coroutine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    // In frame 7, a wait begun in the frame step ends at the end of frame 7. One begun in the
    // end-of-frame step must wait for the end of frame 8, or it would be over in the phase it
    // started in.
    p.notBeforeFrame = Time::FrameCount() + (detail::InEndOfFramePhase() ? 1 : 0);
}

void WaitUntil::await_suspend(Coroutine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.predicate = std::move(condition);
    p.notBeforeFrame = Time::FrameCount() + 1;
}

void WaitWhile::await_suspend(Coroutine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    // Stored as an Until wait with the condition negated, so Ready needs no separate case.
    p.predicate = [c = std::move(condition)] { return !c(); };
    p.notBeforeFrame = Time::FrameCount() + 1;
}

CoroutineId Scheduler::Start(Component* owner, Coroutine coroutine) {
    if (!coroutine.Valid()) return {};
    auto& s = S();
    auto task = std::make_unique<Task>();
    // Ids start at 1 and are not reset by Clear, so an old id cannot match a later sequence.
    task->id = ++s.nextId;
    task->owner = owner;
    task->life = owner->GetLifeToken();
    task->handle = coroutine.Release();
    Task* t = task.get();
    // Listed before its first step so that StopAll or Count called from inside the sequence finds
    // it.
    s.tasks.push_back(std::move(task));
    // The first step runs at once.
    ++s.ticking;
    t->running = true;
    t->handle.resume();
    t->running = false;
    --s.ticking;
    // Copied out first, since Compact may free the task. The id is returned even when the sequence
    // ended in its first step.
    const CoroutineId id{t->id};
    if (t->handle.done() || t->stopRequested) Kill(*t);
    Compact();
    return id;
}

// Ids of finished sequences match nothing. A sequence that stops itself runs on to its next
// suspension and is destroyed then.
void Scheduler::Stop(Component* owner, CoroutineId id) {
    for (auto& t : S().tasks)
        if (t->owner == owner && t->id == id.value) Kill(*t);
    Compact();
}

void Scheduler::StopAll(Component* owner) {
    for (auto& t : S().tasks)
        if (t->owner == owner) Kill(*t);
    Compact();
}

std::size_t Scheduler::Count(const Component* owner) {
    std::size_t n = 0;
    for (auto& t : S().tasks)
        if (t->owner == owner && !t->dead && !t->stopRequested) ++n;
    return n;
}

void Scheduler::Tick(bool endOfFrame) {
    auto& s = S();
    detail::InEndOfFramePhase() = endOfFrame;
    ++s.ticking;
    const std::size_t count = s.tasks.size();  // sequences started during this step wait for the next
    for (std::size_t i = 0; i < count && i < s.tasks.size(); ++i) {
        Task& t = *s.tasks[i];
        if (t.dead) continue;
        // A sequence whose owner is gone is destroyed without being resumed.
        if (!t.life->alive) {
            Kill(t);
            continue;
        }
        t.running = true;
        const bool done = Step(t.handle, endOfFrame);
        t.running = false;
        if (done || t.stopRequested) Kill(t);
    }
    --s.ticking;
    detail::InEndOfFramePhase() = false;
    Compact();
}

// Bytes past size are ignored; size must not exceed the 32 bytes of the array.
bool Scheduler::InvokeKey::operator==(const InvokeKey& o) const {
    return size == o.size && std::memcmp(bytes.data(), o.bytes.data(), size) == 0;
}

void Scheduler::AddInvoke(Component* owner, InvokeKey key, std::function<void()> fn, float seconds,
                          float repeat) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->life = owner->GetLifeToken();
    e->key = key;
    e->fn = std::move(fn);
    e->due = Time::GameTimeExact() + std::max(0.f, seconds);
    // Even a call with no delay waits for the next frame; negative delays count as zero.
    e->notBeforeFrame = Time::FrameCount() + 1;
    e->repeat = repeat;
    S().invokes.push_back(std::move(e));
}

// Only marks entries, so a delayed call may cancel itself or others while TickInvokes is walking
// the list.
void Scheduler::CancelInvoke(const Component* owner, const InvokeKey* key) {
    for (auto& e : S().invokes)
        if (e->owner == owner && (!key || e->key == *key)) e->dead = true;
    Compact();
}

// A one-shot call is marked dead before it runs, so inside its own function it no longer counts as
// pending.
bool Scheduler::IsInvoking(const Component* owner, const InvokeKey* key) {
    for (auto& e : S().invokes)
        if (!e->dead && e->owner == owner && (!key || e->key == *key)) return true;
    return false;
}

void Scheduler::TickInvokes() {
    auto& s = S();
    ++s.ticking;
    const std::size_t count = s.invokes.size();
    const std::int64_t frame = Time::FrameCount();
    for (std::size_t i = 0; i < count && i < s.invokes.size(); ++i) {
        InvokeEntry& e = *s.invokes[i];
        if (e.dead) continue;
        if (!e.life->alive) {
            e.dead = true;
            continue;
        }
        if (frame < e.notBeforeFrame || Time::GameTimeExact() + kTimeEpsilon < e.due) continue;
        if (e.repeat > 0.f) {
            // Counted from the old due time, so repeats do not drift. With due 1.0, repeat 0.5 and
            // time 2.2, due becomes 1.5, and the missed repeats follow at one per tick.
            e.due += e.repeat;
        } else {
            e.dead = true;
        }
        auto fn = e.fn;  // the call may add invokes, which can move the entries
        // An exception that escaped would leave ticking raised, and Compact would never remove
        // anything again.
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in delayed call: ") + ex.what());
        } catch (...) {
            Log::Error("Exception in delayed call");
        }
    }
    --s.ticking;
    Compact();
}

void Scheduler::Forget(Component* owner) {
    for (auto& t : S().tasks)
        if (t->owner == owner) Kill(*t);
    for (auto& e : S().invokes)
        if (e->owner == owner) e->dead = true;
    Compact();
}

void Scheduler::Clear() {
    auto& s = S();
    for (auto& t : s.tasks) {
        // Clearing the flag makes Kill destroy the frame now instead of deferring it, so Clear
        // must be called from outside any sequence.
        t->running = false;
        Kill(*t);
    }
    s.tasks.clear();
    s.invokes.clear();
}

}  // namespace engine
