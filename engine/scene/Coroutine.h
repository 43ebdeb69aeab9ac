#pragma once
// Timed sequences as C++20 coroutines, started on a component with Component::StartCoroutine.
//
//   Coroutine Blink() {
//       co_await WaitSeconds(0.5f);   // game time
//       co_await WaitFrame();         // the next frame
//       co_await Fade();              // another sequence, run to its end
//   }
//
// The first step runs at once inside StartCoroutine. A wait that begins in frame N resumes in a later
// frame, after all Update calls (end-of-frame waits: after rendering of the same frame). A sequence
// ends with its component: deactivating the object or destroying either stops it.
// Sequences are member functions or free functions taking arguments by value; a capturing lambda
// must outlive its sequence, so prefer members.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, EndOfFrame, Until, Child };

class Coroutine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::int64_t notBeforeFrame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        bool failed = false;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : _Handle(h) {}
    Coroutine(Coroutine&& o) noexcept : _Handle(std::exchange(o._Handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            _Handle = std::exchange(o._Handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_Handle); }
    Handle Release() { return std::exchange(_Handle, {}); }

    // Awaiting a sequence from another sequence runs it to its end (nested).
    bool await_ready() const noexcept { return !_Handle || _Handle.done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_Handle) _Handle.destroy();
        _Handle = {};
    }
    Handle _Handle;
};

/// Resumes in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once this many seconds of game (scaled) time have passed.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once this many seconds of real (unscaled) time have passed.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which the condition holds (checked once per frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which the condition no longer holds.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

/// Identifies a started sequence for StopCoroutine.
struct CoroutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CoroutineId&) const = default;
};

}  // namespace engine
