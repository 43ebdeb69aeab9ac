/*
 * Keeps the root objects of a scene and passes their ownership in and out. Adopting a root ties it
 * to this scene; releasing one hands it to the caller, who moves it elsewhere or lets it be freed.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

Scene::~Scene() {
    while (!_Roots.empty()) _Roots.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_Roots.size());
    for (const auto& r : _Roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::CreateRoot(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    AdoptRoot(std::move(obj));
    return raw;
}

// A negative or too large index appends. With three roots, index 1 inserts before the second and
// index 3 appends.
void Scene::AdoptRoot(std::unique_ptr<GameObject> root, int index) {
    root->_Scene = this;
    root->_Parent = nullptr;
    if (index < 0 || index >= static_cast<int>(_Roots.size()))
        _Roots.push_back(std::move(root));
    else
        _Roots.insert(_Roots.begin() + index, std::move(root));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* root) {
    auto it = std::find_if(_Roots.begin(), _Roots.end(), [root](const auto& p) { return p.get() == root; });
    if (it == _Roots.end()) return nullptr;
    auto out = std::move(*it);
    _Roots.erase(it);
    return out;
}

}  // namespace engine
