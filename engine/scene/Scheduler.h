#pragma once
// The engine's internal scheduler of timed sequences and delayed calls.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/scene/Coroutine.h"

namespace engine {

class Component;

class Scheduler {
public:
    static CoroutineId Start(Component* owner, Coroutine coroutine);
    static void Stop(Component* owner, CoroutineId id);
    static void StopAll(Component* owner);
    /// Number of live sequences of one component.
    static std::size_t Count(const Component* owner);
    /// Resumes due sequences: the frame step (endOfFrame false) or the end-of-frame step.
    static void Tick(bool endOfFrame);

    struct InvokeKey {
        std::size_t size = 0;
        std::array<unsigned char, 32> bytes{};
        bool operator==(const InvokeKey& o) const;
    };
    static void AddInvoke(Component* owner, InvokeKey key, std::function<void()> fn, float seconds,
                          float repeat);
    static void CancelInvoke(const Component* owner, const InvokeKey* key);  // null key: all
    static bool IsInvoking(const Component* owner, const InvokeKey* key);
    /// Runs due delayed calls.
    static void TickInvokes();

    /// Drops everything that belongs to a component that is going away.
    static void Forget(Component* owner);
    static void Clear();
};

}  // namespace engine
