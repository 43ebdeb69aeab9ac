/*
 * Brings component callbacks in line with object state and carries out deferred destruction.
 * SyncTree snapshots a tree as weak references and passes its components to SyncComponent, which
 * compares the flags kept on the component with the object's active state and calls only what is
 * missing. RequestDestroy merely queues; ProcessDestroyQueue later hands the survivors of that
 * queue to DestroyNow, which runs the callbacks and then takes the object out of its owner's list.
 * A callback can destroy what is being worked on, so weak references are tested again after user
 * code has run.
 */
#include "engine/scene/Lifecycle.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// The due time is absolute game time, not the remaining delay.
struct DelayedDestroy {
    WeakRef<GameObject> target;
    double due;
};

struct Queues {
    std::vector<WeakRef<GameObject>> objects;
    std::vector<WeakRef<Component>> components;
    std::vector<DelayedDestroy> delayed;
};

Queues& Q() {
    static Queues& q = *new Queues();  // never destroyed: objects torn down at exit still reach it
    return q;
}

void CollectTree(GameObject& root, std::vector<WeakRef<GameObject>>& out) {
    out.emplace_back(&root);
    for (std::size_t i = 0; i < root.childCount(); ++i) CollectTree(*root.GetChild(i), out);
}

// Callers loop over this snapshot, so a callback may add or remove components without invalidating
// the loop. Components added meanwhile are not in it.
std::vector<WeakRef<Component>> ComponentsOf(const GameObject& g) {
    std::vector<WeakRef<Component>> out;
    out.reserve(g.componentCount());
    for (std::size_t i = 0; i < g.componentCount(); ++i) out.emplace_back(g.GetComponentAt(i));
    return out;
}

}  // namespace

void Lifecycle::LogException(Component& c, const char* what, const char* message) {
    Log::Error(std::string("Exception in ") + what + " of '" + c.name() + "': " + message);
}

void Lifecycle::SyncComponent(Component& comp) {
    WeakRef<Component> ref(&comp);
    GameObject* g = comp.gameObject();
    if (!g || comp._Destroyed) return;
    if (g->activeInHierarchy()) {
        if (!comp._Awoken) {
            // Set before the call, so a nested sync triggered from inside Awake does not run Awake
            // a second time. The other callback flags follow the same order.
            comp._Awoken = true;
            Call(comp, "Awake", [&] { comp.Awake(); });
        }
        // Awake may have destroyed or disabled the component or deactivated its object, so
        // everything is tested again. The weak reference comes first because comp may no longer be
        // readable.
        if (ref && comp._Enabled && !comp._EnableCalled && comp.gameObject()->activeInHierarchy() &&
            !comp._Destroyed) {
            comp._EnableCalled = true;
            Call(comp, "OnEnable", [&] { comp.OnEnable(); });
        }
    } else {
        if (comp._EnableCalled) {
            comp._EnableCalled = false;
            Call(comp, "OnDisable", [&] { comp.OnDisable(); });
        }
        // Stops sequences even if OnEnable never ran, but only while the component survived its
        // OnDisable.
        if (ref) Scheduler::StopAll(&comp);
    }
}

void Lifecycle::SyncTree(GameObject& root) {
    std::vector<WeakRef<GameObject>> objects;
    CollectTree(root, objects);
    for (auto& obj : objects) {
        if (!obj) continue;
        for (auto& c : ComponentsOf(*obj))
            if (c) SyncComponent(*c);
    }
}

void Lifecycle::OnEnabledChanged(Component& c) {
    // Changes made while suspended are not lost: a later SyncTree reads _Enabled and catches up.
    if (Suspended() || !c.gameObject() || c._Destroyed) return;
    if (!c.gameObject()->activeInHierarchy()) return;
    if (c._Enabled) {
        SyncComponent(c);
    } else if (c._EnableCalled) {
        c._EnableCalled = false;
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Lifecycle::RequestDestroy(GameObject* g) {
    if (!g || g->_DestroyRequested) return;
    g->_DestroyRequested = true;
    Q().objects.emplace_back(g);
}

void Lifecycle::RequestDestroy(Component* c) {
    if (!c) return;
    // Components have no request flag, so one may be queued twice. Once the first entry has freed
    // it, the second holds an empty reference and is skipped.
    Q().components.emplace_back(c);
}

void Lifecycle::RequestDestroy(GameObject* g, float delay) {
    if (!g) return;
    if (delay <= 0.f) {
        RequestDestroy(g);
        return;
    }
    // Asked for at game time 10.0 with a delay of 2.5, the object falls due at 12.5. Its request
    // flag stays unset until then.
    Q().delayed.push_back({WeakRef<GameObject>(g), Time::GameTimeExact() + delay});
}

void Lifecycle::ProcessDestroyQueue() {
    auto& q = Q();
    const double now = Time::GameTimeExact();
    // Due entries become ordinary requests first, so they are destroyed within this same call. The
    // small tolerance absorbs rounding: a due time of 12.5 is already met at 12.4999995.
    for (auto it = q.delayed.begin(); it != q.delayed.end();) {
        if (!it->target) {
            it = q.delayed.erase(it);
        } else if (now + 1e-6 >= it->due) {
            RequestDestroy(it->target.Get());
            it = q.delayed.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy handlers may ask for more destruction; keep going until nothing is left.
    for (int guard = 0; guard < 1000 && (!q.objects.empty() || !q.components.empty()); ++guard) {
        // Moving the queue out lets handlers append to a fresh one while this batch is walked. An
        // object requested by a component's OnDestroy is still handled in this pass; a component
        // requested by an object's handler waits for the next.
        auto components = std::move(q.components);
        q.components.clear();
        for (auto& c : components)
            if (c) DestroyNow(c.Get());
        auto objects = std::move(q.objects);
        q.objects.clear();
        for (auto& g : objects)
            if (g) DestroyNow(g.Get());
    }
}

// Works in two passes, so the whole tree has been disabled before the first OnDestroy runs.
// Components that never awoke get no OnDestroy.
void Lifecycle::DisableAndDestroyCallbacks(GameObject* root) {
    std::vector<WeakRef<GameObject>> objects;
    CollectTree(*root, objects);
    for (auto& obj : objects) {
        if (!obj) continue;
        for (auto& c : ComponentsOf(*obj)) {
            if (c && c->_EnableCalled) {
                c->_EnableCalled = false;
                Call(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c) Scheduler::Forget(c.Get());
        }
    }
    for (auto& obj : objects) {
        if (!obj) continue;
        for (auto& c : ComponentsOf(*obj)) {
            if (c && c->_Awoken && !c->_Destroyed) {
                c->_Destroyed = true;
                Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
}

void Lifecycle::DestroyNow(GameObject* g) {
    if (!g) return;
    WeakRef<GameObject> ref(g);
    g->_DestroyRequested = true;
    DisableAndDestroyCallbacks(g);
    // A callback may already have destroyed g, and then the raw pointer must not be touched.
    if (!ref) return;
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = g->_Parent) {
        auto& list = p->_Children;
        auto it = std::find_if(list.begin(), list.end(), [g](const auto& x) { return x.get() == g; });
        if (it != list.end()) {
            // Ownership leaves the list before the slot is erased, so the destructor runs only
            // after the parent's list is consistent again.
            owned = std::move(*it);
            list.erase(it);
        }
    } else if (g->_Scene) {
        owned = g->_Scene->ReleaseRoot(g);
    }
    owned.reset();
}

void Lifecycle::DestroyNow(Component* c) {
    if (!c) return;
    WeakRef<Component> ref(c);
    if (c->_EnableCalled) {
        c->_EnableCalled = false;
        Call(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (ref && c->_Awoken && !c->_Destroyed) {
        c->_Destroyed = true;
        Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    if (!ref) return;
    GameObject* g = c->gameObject();
    auto& list = g->_Components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& x) { return x.get() == c; });
    if (it != list.end()) {
        auto owned = std::move(*it);
        list.erase(it);
    }
}

void Lifecycle::MarkStarted(Component& c) {
    c._Started = true;
}

void Lifecycle::ClearQueues() {
    Q().objects.clear();
    Q().components.clear();
    Q().delayed.clear();
}

void Lifecycle::CollectActive(std::vector<WeakRef<Component>>& out) {
    out.clear();
    auto visit = [&](auto&& self, GameObject& g) -> void {
        // An inactive object cuts off its whole subtree, which is why testing activeSelf on the
        // way down is enough.
        if (!g.activeSelf()) return;
        for (std::size_t i = 0; i < g.componentCount(); ++i) out.emplace_back(g.GetComponentAt(i));
        for (std::size_t i = 0; i < g.childCount(); ++i) self(self, *g.GetChild(i));
    };
    for (Scene* s : SceneManager::GetLoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) visit(visit, *root);
    for (GameObject* root : SceneManager::SurvivorScene().GetRootGameObjects()) visit(visit, *root);
}

}  // namespace engine
