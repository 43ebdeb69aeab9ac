#pragma once
// Free functions on scene objects: clone, destroy, find, survive scene switches.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

/// Clones a whole object tree with its components (each copying its stored fields); weak references
/// inside the tree are re-pointed to the clones. The clone is named after the template with "(Clone)",
/// placed under `parent` (null: the root of the target scene) and then awoken if active.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
/// As above, placed at a world position.
GameObject* Instantiate(const GameObject* original, GameObject* parent, Vector3 worldPosition);
/// Clones the template's object and returns the clone's counterpart of `component`.
template <class T>
T* Instantiate(const T* component, GameObject* parent = nullptr);

/// Destroys at the end of the frame (OnDisable, then OnDestroy, children included).
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Destroys after `delay` seconds of game time.
void Destroy(GameObject* object, float delay);
/// Destroys now; for tests and tools only.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

/// Marks a root object to survive scene switches.
inline void DontDestroyOnLoad(GameObject* object) {
    SceneManager::DontDestroyOnLoad(object);
}

/// Visits every object of the loaded scenes and the survivors' scene, depth-first.
void ForEachGameObject(const std::function<void(GameObject&)>& visit);

/// Every component of type T on objects active in the hierarchy (or all, with includeInactive).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachGameObject([&](GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (auto* c : g.GetComponents<T>()) out.push_back(c);
    });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

namespace detail {
/// The component in `clone` that sits where `component` sits in the tree of `original`.
Component* CounterpartIn(const GameObject* original, GameObject* clone, const Component* component);
}  // namespace detail

template <class T>
T* Instantiate(const T* component, GameObject* parent) {
    if (!component || !component->gameObject()) return nullptr;
    GameObject* clone = Instantiate(component->gameObject(), parent);
    return static_cast<T*>(detail::CounterpartIn(component->gameObject(), clone, component));
}

}  // namespace engine
