#pragma once
// Scenes by name: a registry of builders, single and additive loads, background loads, unloads,
// the scene that survives scene switches, and the asset clean-up request.
//
// Loads and unloads are structural changes and happen at the end of the frame in which they were
// asked for (background loads: at the end of the next frame); loads complete in the order they were
// asked for, so a load asked for after a background load waits for it. The new scene's components get Awake
// and OnEnable then, and Start before their first Update in the following frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

/// A request that completes in a later frame; `completed` is raised once when it is done.
class AsyncOperation {
public:
    bool isDone() const { return _Done; }
    float progress() const { return _Done ? 1.f : _Progress; }
    Event<> completed;

private:
    friend class SceneManager;
    bool _Done = false;
    float _Progress = 0.f;
};

class SceneManager {
public:
    /// Builds the scene's objects; called with the new, empty scene.
    using Builder = std::function<void(Scene&)>;

    /// Registers the builder of a scene name (a later registration replaces it).
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    /// Loads the named scene at the end of this frame; Single replaces all loaded scenes except the
    /// survivors. An unknown name is logged and ignored.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads in the background: completes at the end of the next frame and then reports done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene at the end of this frame.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Frees assets nothing refers to, at the end of this frame (after the scene changes asked for
    /// before it), and then reports done.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    /// Registers a clean-up step that UnloadUnusedAssets runs (asset caches).
    static void AddUnusedAssetsHandler(std::function<void()> handler);

    /// Loads a scene now, outside the frame loop (start-up and tests).
    static Scene* LoadSceneImmediate(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Builds a scene now from a builder that need not be registered (tests).
    static Scene* BuildSceneImmediate(const std::string& name, const Builder& builder,
                                      LoadSceneMode mode = LoadSceneMode::Additive);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    /// The loaded scenes, in load order (the survivors' scene not included).
    static std::vector<Scene*> GetLoadedScenes();
    /// The scene that holds objects marked to survive scene switches.
    static Scene& SurvivorScene();
    /// Moves a root object (or the root of the given object) into the survivors' scene.
    static void DontDestroyOnLoad(GameObject* object);
    /// The scene that objects created without a parent go to (a scene being built, else the active one;
    /// an empty scene is made when none exists).
    static Scene& TargetScene();

    /// Raised after a scene has been built and awoken.
    static Event<Scene&>& sceneLoaded();

    /// Runs the pending loads and unloads (the frame loop calls this at the end of each frame).
    static void ProcessPending();
    /// Destroys every scene, the survivors included, and clears pending work (tests, shutdown).
    static void Shutdown();
};

}  // namespace engine
