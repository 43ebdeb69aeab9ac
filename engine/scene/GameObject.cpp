/*
 * Keeps the tree of game objects and its ownership. Each object is held by a unique_ptr in its
 * parent's child list or, for a root, by its scene, while _Parent is only a raw pointer back.
 * Reordering and reparenting therefore move that unique_ptr from one place to another. Changes
 * that can affect the active state are passed to Lifecycle, unless it is suspended.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : _Name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (newest first), then the children.
    while (!_Components.empty()) _Components.pop_back();
    while (!_Children.empty()) _Children.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->_Parent = parent;
        parent->_Children.push_back(std::move(obj));
    } else {
        SceneManager::TargetScene().AdoptRoot(std::move(obj));
    }
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    // The walk goes on after a match, so the test of found is what keeps the first one.
    ForEachGameObject([&](GameObject& g) {
        if (!found && g.name() == name && g.activeInHierarchy()) found = &g;
    });
    return found;
}

void GameObject::SetLayerRecursively(int layer) {
    _Layer = layer;
    for (auto& c : _Children) c->SetLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->_Parent)
        if (!g->_ActiveSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_ActiveSelf == active) return;
    _ActiveSelf = active;
    if (!Lifecycle::Suspended()) Lifecycle::SyncTree(*this);
}

// Walks one name per step: "A/B" looks for child A, cuts the path to "B", then looks for B under
// A. An empty path gives this object itself, inactive children match too, and among equal names
// the first sibling wins.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->_Children)
            if (c->_Name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

int GameObject::GetSiblingIndex() const {
    // An object with neither parent nor scene searches its own children, does not find itself and
    // so reports 0.
    const auto& list = _Parent ? _Parent->_Children : (_Scene ? _Scene->_Roots : _Children);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _Parent ? _Parent->_Children : _Scene->_Roots;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Ownership is taken out first, so the erase removes an empty slot instead of destroying this
    // object.
    auto self = std::move(*it);
    list.erase(it);
    // The index counts positions after removal. Moving A in A, B, C to 2 leaves B, C and gives B,
    // C, A; an index of 9 is clamped to 2 as well.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = _Parent; g; g = g->_Parent)
        if (g == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == _Parent) return;
    // A cycle would make the objects own each other and cut them off from any root.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("Cannot make '" + _Name + "' a child of itself or of its own child");
        return;
    }
    // Read before relinking, since all of these depend on the old chain of parents.
    const bool wasActive = activeInHierarchy();
    const Vector3 worldPos = _Transform.position();
    const Vector3 worldScale = _Transform.lossyScale();
    const float worldRot = _Transform.rotationZ();

    // Keeps the object alive while it is in no list.
    std::unique_ptr<GameObject> self;
    if (_Parent) {
        auto& list = _Parent->_Children;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
    } else {
        self = _Scene->ReleaseRoot(this);
    }
    if (newParent) {
        _Parent = newParent;
        // Only roots carry a scene pointer; scene() finds it for the others by climbing to the
        // root.
        _Scene = nullptr;
        newParent->_Children.push_back(std::move(self));
    } else {
        // Must come before _Parent is cleared, because the climb to the scene starts through the
        // old parent.
        Scene* target = scene();  // unchanged: a released root keeps its scene pointer until adopted
        _Parent = nullptr;
        (target ? *target : SceneManager::TargetScene()).AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        _Transform.SetPosition(worldPos);
        _Transform.SetRotationZ(worldRot);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. On
        // an axis where the parent's scale is 0, the world value is used undivided.
        const Vector3 ps = newParent ? newParent->transform().lossyScale() : Vector3::One();
        _Transform.SetLocalScale({ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                                  ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                                  ps.z != 0.f ? worldScale.z / ps.z : worldScale.z});
    }
    // Only a real change needs syncing, such as an active object moved under an inactive parent.
    if (wasActive != activeInHierarchy() && !Lifecycle::Suspended()) Lifecycle::SyncTree(*this);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->_Parent) g = g->_Parent;
    return g->_Scene;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner) {
    Component* raw = c.get();
    raw->_GameObject = this;
    // A null cloner leaves the component's own in place, such as the one Clone has set.
    if (cloner) raw->_Cloner = cloner;
    _Components.push_back(std::move(c));
    // Comes last, so callbacks run on a component that already has its object and is in the list.
    if (!Lifecycle::Suspended() && activeInHierarchy()) Lifecycle::SyncComponent(*raw);
    return raw;
}

}  // namespace engine
