/*
 * Clones object trees, walks the objects of the scenes and forwards destruction to Lifecycle.
 * Instantiate works with callbacks suspended: CloneObjects recreates the hierarchy and records
 * source and clone in pairs, then the components are copied onto the recorded clones. Both steps
 * feed one fixup table, which is applied once the originals and their copies are known. Only then
 * is the clone synced, unless an outer suspension is still alive and leaves that to its holder.
 */
#include "engine/scene/Objects.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The entry is keyed by the original's life token, the same token its weak references share.
void MapTarget(detail::CloneFixups& fx, const Object& original, Object& clone) {
    fx.AddTarget(original.GetLifeToken().get(), static_cast<const void*>(&original),
                 static_cast<void*>(&clone), clone.GetLifeToken());
}

}  // namespace

// The tree is copied in two passes: first the objects (so every object of the clone exists), then the
// components, with weak-reference copies registered so that references into the tree can be re-pointed.
namespace {

// Works parent first and creates children in source order. CounterpartIn depends on this, because
// it finds objects by sibling index.
GameObject* CloneObjects(const GameObject& src, GameObject* parent, detail::CloneFixups& fx,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject* dst = GameObject::Create(src.name(), parent);
    MapTarget(fx, src, *dst);
    dst->SetLayer(src.layer());
    dst->transform().CopyLocalFrom(src.transform());
    // New objects start active, so only the inactive state has to be carried over.
    if (!src.activeSelf()) dst->SetActive(false);
    pairs.emplace_back(&src, dst);
    for (std::size_t i = 0; i < src.childCount(); ++i) CloneObjects(*src.GetChild(i), dst, fx, pairs);
    return dst;
}

}  // namespace

namespace detail {
// Adds an already cloned component to its object (GameObject grants this to the clone path only).
struct CloneAttach {
    static Component* Attach(GameObject& g, std::unique_ptr<Component> c) {
        return g.AttachComponent(std::move(c), nullptr);
    }
};
}  // namespace detail

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        // Keeps SetActive and the attaching of components from running callbacks on a half-built
        // clone.
        Lifecycle::Suspend suspend;
        detail::CloneFixups fx;
        std::vector<std::pair<const GameObject*, GameObject*>> pairs;
        root = CloneObjects(*original, nullptr, fx, pairs);
        root->SetName(original->name() + "(Clone)");
        std::vector<std::pair<const Component*, Component*>> componentPairs;
        // The table is published only while components are being copied and withdrawn right after,
        // so weak references copied later do not reach a table that is local to this block.
        detail::CurrentCloneFixups() = &fx;
        for (auto& [src, dst] : pairs) {
            for (std::size_t i = 0; i < src->componentCount(); ++i) {
                const Component* sc = src->GetComponentAt(i);
                auto copy = sc->Clone();
                if (!copy) continue;
                Component* dc = detail::CloneAttach::Attach(*dst, std::move(copy));
                componentPairs.emplace_back(sc, dc);
            }
        }
        detail::CurrentCloneFixups() = nullptr;
        // Component targets must be in the table before Apply, so that a reference to a component
        // further down the tree can be re-pointed too.
        for (auto& [sc, dc] : componentPairs) MapTarget(fx, *sc, *dc);
        fx.Apply();
        // Cloned at the root first, so a template can be cloned under itself.
        if (parent) root->SetParent(parent, false);
    }
    if (!Lifecycle::Suspended()) Lifecycle::SyncTree(*root);
    return root;
}

GameObject* Instantiate(const GameObject* original, GameObject* parent, Vector3 worldPosition) {
    if (!original) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    // Place before awaking, so Awake sees the final position.
    GameObject* root = nullptr;
    {
        // Suspensions nest: the inner Instantiate raises the depth to 2 and drops it back to 1, so
        // it skips its own sync. The position is then set, the depth falls to 0 and the sync below
        // awakens the clone.
        Lifecycle::Suspend suspend;
        root = Instantiate(original, parent);
        if (root) root->transform().SetPosition(worldPosition);
    }
    if (root && !Lifecycle::Suspended()) Lifecycle::SyncTree(*root);
    return root;
}

// Only queues the request, so the pointer stays usable until the queue is processed.
void Destroy(GameObject* object) {
    Lifecycle::RequestDestroy(object);
}
void Destroy(Component* component) {
    Lifecycle::RequestDestroy(component);
}
void Destroy(GameObject* object, float delay) {
    Lifecycle::RequestDestroy(object, delay);
}
void DestroyImmediate(GameObject* object) {
    Lifecycle::DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    Lifecycle::DestroyNow(component);
}

// Visits a parent before its children and reads the child count anew at each step, so children
// appended by the visitor are visited as well. The root lists are copies of raw pointers, so the
// visitor must not free roots that are still to come.
void ForEachGameObject(const std::function<void(GameObject&)>& visit) {
    auto walk = [&](auto&& self, GameObject& g) -> void {
        visit(g);
        for (std::size_t i = 0; i < g.childCount(); ++i) self(self, *g.GetChild(i));
    };
    for (Scene* s : SceneManager::GetLoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) walk(walk, *root);
    for (GameObject* root : SceneManager::SurvivorScene().GetRootGameObjects()) walk(walk, *root);
}

namespace detail {

Component* CounterpartIn(const GameObject* original, GameObject* clone, const Component* component) {
    if (!original || !clone || !component) return nullptr;
    // Path of child indices from the original root to the component's object.
    std::vector<int> path;
    // The path is gathered from the component upwards and then followed in reverse. For an object
    // that is child 0 of the root's child 1, it holds 0, 1 and is walked as 1, then 0.
    for (const GameObject* g = component->gameObject(); g && g != original; g = g->parent())
        path.push_back(g->GetSiblingIndex());
    GameObject* target = clone;
    for (auto it = path.rbegin(); it != path.rend() && target; ++it)
        target = target->GetChild(static_cast<std::size_t>(*it));
    if (!target) return nullptr;
    const GameObject* owner = component->gameObject();
    // Within the object, the counterpart is the component in the same slot.
    for (std::size_t i = 0; i < owner->componentCount(); ++i)
        if (owner->GetComponentAt(i) == component) return target->GetComponentAt(i);
    return nullptr;
}

}  // namespace detail

}  // namespace engine
