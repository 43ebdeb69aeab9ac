/*
 * Builds, tracks and removes scenes from registered builder functions. Load, unload and asset
 * requests only queue an entry; ProcessPending later takes out the entries that are ready and runs
 * them, while the Immediate variants build at once. Build suspends callbacks while the builder
 * runs and keeps the scene on a stack that TargetScene consults, then awakens the finished trees
 * and raises the loaded event. Objects that outlive scene switches sit in a separate survivors'
 * scene, outside the list of loaded scenes.
 */
#include "engine/scene/SceneManager.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// readyFrame is the first frame on which the entry may run. op is null for plain LoadScene calls,
// which nobody waits on.
struct Pending {
    enum class Kind { Load, Unload, Assets } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
    std::int64_t readyFrame = 0;
};

// scenes owns the loaded scenes; active and building only point at scenes. building is a stack
// because a builder may build another scene while its own is unfinished.
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> survivors;
    Scene* active = nullptr;
    std::vector<Scene*> building;
    std::vector<Pending> pending;
    std::vector<std::function<void()>> assetHandlers;
    Event<Scene&> loaded;
};

State& S() {
    static State& s = *new State();  // never destroyed: objects torn down at exit still reach it
    return s;
}

void DestroySceneObjects(Scene& scene) {
    // The root list is a copy, which matters because DestroyNow removes roots from the scene
    // during the loop.
    for (GameObject* root : scene.GetRootGameObjects()) Lifecycle::DestroyNow(root);
}

void RemoveScene(Scene* scene) {
    auto& s = S();
    DestroySceneObjects(*scene);
    // Destruction requested by the OnDestroy handlers is finished while the scene still exists.
    Lifecycle::ProcessDestroyQueue();
    // The active pointer is dropped before the scene is freed, so it does not dangle. The first
    // remaining scene then takes over.
    if (s.active == scene) s.active = nullptr;
    std::erase_if(s.scenes, [scene](const auto& p) { return p.get() == scene; });
    if (!s.active && !s.scenes.empty()) s.active = s.scenes.front().get();
}

Scene* Build(const std::string& name, const SceneManager::Builder& builder, LoadSceneMode mode) {
    auto& s = S();
    // A single load first removes the loaded scenes. The survivors' scene is not in this list and
    // stays.
    if (mode == LoadSceneMode::Single) {
        while (!s.scenes.empty()) RemoveScene(s.scenes.back().get());
    }
    s.scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = s.scenes.back().get();
    {
        Lifecycle::Suspend suspend;
        s.building.push_back(scene);
        // A builder that throws is logged and not passed on, so the stack below is popped in
        // either case. Whatever it had built stays in the scene and is treated as loaded.
        try {
            builder(*scene);
        } catch (const std::exception& e) {
            Log::Error("Scene <" + name + "> failed to build: " + e.what());
        } catch (...) {
            Log::Error("Scene <" + name + "> failed to build");
        }
        s.building.pop_back();
    }
    scene->MarkLoaded();
    // An additive scene becomes active only if no other scene is.
    if (mode == LoadSceneMode::Single || !s.active) s.active = scene;
    // Callbacks start only after the builder has finished, so Awake can find objects that were
    // created after its own. The loaded event follows them.
    if (!Lifecycle::Suspended()) {
        for (GameObject* root : scene->GetRootGameObjects()) Lifecycle::SyncTree(*root);
    }
    s.loaded.Raise(*scene);
    return scene;
}

void Complete(const std::shared_ptr<AsyncOperation>& op) {
    if (!op) return;
    op->completed.Raise();
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    S().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return S().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene <" + name + "> couldn't be loaded: no such scene");
        return;
    }
    S().pending.push_back({Pending::Kind::Load, name, mode, nullptr, Time::FrameCount()});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene <" + name + "> couldn't be loaded: no such scene");
        // An unknown name gives an operation that is already done instead of null, so a caller
        // polling it does not wait forever.
        op->_Done = true;
        return op;
    }
    op->_Progress = 0.1f;
    // Ready one frame later than a plain load: asked for on frame 100, it runs on frame 101 at the
    // earliest.
    S().pending.push_back({Pending::Kind::Load, name, mode, op, Time::FrameCount() + 1});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // The name is not checked here. If no such scene is loaded when the entry runs, a warning is
    // logged and the operation still completes.
    S().pending.push_back({Pending::Kind::Unload, name, LoadSceneMode::Additive, op, Time::FrameCount()});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    S().pending.push_back({Pending::Kind::Assets, "", LoadSceneMode::Additive, op, Time::FrameCount()});
    return op;
}

void SceneManager::AddUnusedAssetsHandler(std::function<void()> handler) {
    S().assetHandlers.push_back(std::move(handler));
}

Scene* SceneManager::LoadSceneImmediate(const std::string& name, LoadSceneMode mode) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) {
        Log::Error("Scene <" + name + "> couldn't be loaded: no such scene");
        return nullptr;
    }
    auto builder = it->second;  // the builder may register scenes itself
    return Build(name, builder, mode);
}

Scene* SceneManager::BuildSceneImmediate(const std::string& name, const Builder& builder,
                                         LoadSceneMode mode) {
    return Build(name, builder, mode);
}

Scene* SceneManager::GetActiveScene() {
    return S().active;
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene) S().active = scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Several loaded scenes may share a name; the one loaded first is returned.
    for (auto& s : S().scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::GetLoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : S().scenes) out.push_back(s.get());
    return out;
}

// Created on first use. GetLoadedScenes does not include it, so code that walks all objects has to
// visit it separately.
Scene& SceneManager::SurvivorScene() {
    auto& s = S();
    if (!s.survivors) {
        s.survivors = std::make_unique<Scene>("DontDestroyOnLoad");
        s.survivors->MarkLoaded();
    }
    return *s.survivors;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots can change scenes, so passing a child moves the whole tree it belongs to.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene();
    Scene& to = SurvivorScene();
    if (from == &to || !from) return;
    auto owned = from->ReleaseRoot(root);
    if (owned) to.AdoptRoot(std::move(owned));
}

// New objects go to the innermost scene being built, else to the active one. With neither, an
// empty scene is made and activated, so the result is always usable.
Scene& SceneManager::TargetScene() {
    auto& s = S();
    if (!s.building.empty()) return *s.building.back();
    if (!s.active) {
        s.scenes.push_back(std::make_unique<Scene>("Untitled"));
        s.active = s.scenes.back().get();
        s.active->MarkLoaded();
    }
    return *s.active;
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return S().loaded;
}

void SceneManager::ProcessPending() {
    auto& s = S();
    const std::int64_t frame = Time::FrameCount();
    // Ready entries are taken out before any of them runs, so requests made by builders or
    // handlers land in pending and wait for the next call.
    std::vector<Pending> due;
    // Loads complete in the order they were asked for: one that is not ready holds back the later ones
    // (a single load in the background followed by an additive one gives both, in that order).
    bool loadWaiting = false;
    // Say frame 100 queues an async load A, ready on 101, and then a plain load B, ready on 100.
    // On frame 100 A is not ready and holds B back; on frame 101 both run, A first. Unload and
    // asset entries are not held back.
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        const bool isLoad = it->kind == Pending::Kind::Load;
        if (it->readyFrame <= frame && !(isLoad && loadWaiting)) {
            due.push_back(std::move(*it));
            it = s.pending.erase(it);
        } else {
            if (isLoad) loadWaiting = true;
            if (it->op && it->op->_Progress < 0.9f) it->op->_Progress = 0.9f;
            ++it;
        }
    }
    for (auto& p : due) {
        switch (p.kind) {
            case Pending::Kind::Load: {
                auto it = s.builders.find(p.name);
                if (it != s.builders.end()) {
                    // Copied because the builder may register scenes, even under its own name,
                    // while it runs.
                    auto builder = it->second;
                    Build(p.name, builder, p.mode);
                }
                break;
            }
            case Pending::Kind::Unload:
                if (Scene* scene = GetSceneByName(p.name))
                    RemoveScene(scene);
                else
                    Log::Warning("Scene <" + p.name + "> is not loaded");
                break;
            case Pending::Kind::Assets: {
                // A copy, so a handler may add further handlers without disturbing the loop.
                auto handlers = s.assetHandlers;
                for (auto& h : handlers) h();
#ifdef __GLIBC__
                // What the last level freed goes back to the system, so the next level starts from the
                // same resident size instead of the high-water mark of the largest one loaded so far.
                malloc_trim(0);
#endif
                break;
            }
        }
        if (p.op) {
            // Set before the event is raised, so listeners already see the operation as done.
            p.op->_Done = true;
            Complete(p.op);
        }
    }
}

void SceneManager::Shutdown() {
    auto& s = S();
    // Queued work is dropped first. Scenes go before the survivors, so their OnDestroy handlers
    // can still reach surviving objects. Registered builders and asset handlers are kept.
    s.pending.clear();
    while (!s.scenes.empty()) RemoveScene(s.scenes.back().get());
    if (s.survivors) {
        DestroySceneObjects(*s.survivors);
        Lifecycle::ProcessDestroyQueue();
        s.survivors.reset();
    }
    s.active = nullptr;
    s.building.clear();
    s.loaded.Clear();
}

}  // namespace engine
