#pragma once
// A loaded scene: a name and the root objects it owns.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _Name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _Name; }
    bool isLoaded() const { return _Loaded; }
    std::size_t rootCount() const { return _Roots.size(); }
    std::vector<GameObject*> GetRootGameObjects() const;

    /// Creates a root object in this scene.
    GameObject* CreateRoot(std::string name);
    /// Engine internal: marks the scene as loaded once its builder has run.
    void MarkLoaded() { _Loaded = true; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Lifecycle;

    void AdoptRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* root);

    std::string _Name;
    bool _Loaded = false;
    std::vector<std::unique_ptr<GameObject>> _Roots;
};

}  // namespace engine
