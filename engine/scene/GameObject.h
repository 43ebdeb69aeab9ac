#pragma once
// A scene object: a name, an active flag, a render layer, a Transform, children and components.
// A Scene owns its root objects; an object owns its children and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
namespace detail {
struct CloneAttach;
}

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Creates an object under `parent`, or at the root of the scene being built (else the active scene).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// The first object in the loaded scenes with this name that is active in the hierarchy.
    static GameObject* Find(std::string_view name);

    const std::string& name() const { return _Name; }
    void SetName(std::string name) { _Name = std::move(name); }
    int layer() const { return _Layer; }
    void SetLayer(int layer) { _Layer = layer; }
    /// Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return _ActiveSelf; }
    bool activeInHierarchy() const;
    /// Activates or deactivates the object (Awake/OnEnable or OnDisable on the affected components).
    void SetActive(bool active);

    Transform& transform() { return _Transform; }
    const Transform& transform() const { return _Transform; }

    GameObject* parent() const { return _Parent; }
    std::size_t childCount() const { return _Children.size(); }
    GameObject* GetChild(std::size_t index) const {
        return index < _Children.size() ? _Children[index].get() : nullptr;
    }
    /// The direct child with this name, or a path of names separated by '/'.
    GameObject* FindChild(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Moves the object under `newParent` (null: the root of its scene).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;

    /// The scene the object belongs to (its root's scene).
    Scene* scene() const;

    /// Adds a component constructed from the arguments; Awake/OnEnable follow at once when active.
    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    std::size_t componentCount() const { return _Components.size(); }
    Component* GetComponentAt(std::size_t index) const {
        return index < _Components.size() ? _Components[index].get() : nullptr;
    }
    bool IsDestroyRequested() const { return _DestroyRequested; }

private:
    friend class Lifecycle;
    friend class Scene;
    friend class SceneManager;
    friend struct detail::CloneAttach;

    Component* AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner);

    std::string _Name;
    bool _ActiveSelf = true;
    int _Layer = 0;
    bool _DestroyRequested = false;
    Transform _Transform{this};
    GameObject* _Parent = nullptr;
    Scene* _Scene = nullptr;  // set on roots
    std::vector<std::unique_ptr<GameObject>> _Children;
    std::vector<std::unique_ptr<Component>> _Components;
};

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    }
    return static_cast<T*>(AttachComponent(std::move(c), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _Components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _Components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : _Children) {
        if (!includeInactive && !child->_ActiveSelf) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : _Children) {
        if (!includeInactive && !child->_ActiveSelf) continue;
        for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_Parent)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _GameObject ? _GameObject->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _GameObject ? _GameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
