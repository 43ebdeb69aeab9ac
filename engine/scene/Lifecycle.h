#pragma once
// The engine's internal lifecycle driver: calls component callbacks in the documented order,
// suspends them while trees are built or cloned, and runs deferred destruction.

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"

namespace engine {

class Component;
class GameObject;

class Lifecycle {
public:
    /// While one lives, no lifecycle callbacks run (a tree is being built or cloned).
    class Suspend {
    public:
        Suspend() { ++_SuspendDepth; }
        ~Suspend() { --_SuspendDepth; }
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;
    };
    static bool Suspended() { return _SuspendDepth > 0; }

    /// Brings every component in the tree in line with its object's active state: Awake and OnEnable
    /// where it is active, OnDisable and stopped sequences where it is not.
    static void SyncTree(GameObject& root);
    static void SyncComponent(Component& c);
    static void OnEnabledChanged(Component& c);

    static void RequestDestroy(GameObject* g);
    static void RequestDestroy(Component* c);
    static void RequestDestroy(GameObject* g, float delay);
    /// Runs pending destruction until none is left.
    static void ProcessDestroyQueue();
    /// OnDisable and OnDestroy for the tree, then frees it.
    static void DestroyNow(GameObject* g);
    static void DestroyNow(Component* c);
    static void ClearQueues();

    /// Calls one callback, logging an exception instead of letting it through.
    template <class F>
    static void Call(Component& c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogException(c, what, e.what());
        } catch (...) {
            LogException(c, what, "unknown exception");
        }
    }

    /// Components of the objects active in the hierarchy, depth-first in scene order.
    static void CollectActive(std::vector<WeakRef<Component>>& out);
    static void MarkStarted(Component& c);

private:
    static void LogException(Component& c, const char* what, const char* message);
    static void DisableAndDestroyCallbacks(GameObject* g);
    static inline int _SuspendDepth = 0;
};

}  // namespace engine
