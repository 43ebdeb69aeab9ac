/*
 * Checks when scene loads and unloads take effect, measured in frames stepped by the Harness.
 * RegisterScenes supplies two builders, "A" and "B", whose Recorder objects write to the journal
 * of the test, and Names turns the loaded scenes into a list that can be compared in order. The
 * tests cover replacing and additive loads, requests made between frames and from within Update,
 * and several requests waiting together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/Recorder.h"
#include "tests/support/Harness.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;
using testing_support::Recorder;

namespace {
// The builders keep a reference to the journal and run only when a scene is loaded, so the journal
// has to outlive the loads and not just this call.
void RegisterScenes(std::vector<std::string>& journal) {
    SceneManager::Register("A", [&journal](engine::Scene&) {
        GameObject::Create("a")->AddComponent<Recorder>(&journal, "a");
        auto* keeper = GameObject::Create("keeper");
        keeper->AddComponent<Recorder>(&journal, "keeper");
        // Takes the object out of the fate of scene A: it stays alive when a single load replaces
        // that scene.
        engine::DontDestroyOnLoad(keeper);
    });
    SceneManager::Register(
        "B", [&journal](engine::Scene&) { GameObject::Create("b")->AddComponent<Recorder>(&journal, "b"); });
}
std::vector<std::string> Names(const std::vector<engine::Scene*>& scenes) {
    std::vector<std::string> out;
    for (auto* s : scenes) out.push_back(s->name());
    return out;
}
}  // namespace

TEST(SceneManager, SingleLoadReplacesScenesAtTheEndOfTheFrameAndSurvivorsStay) {
    std::vector<std::string> journal;  // outlives the harness, which tears the scene down
    testing_support::Harness h;
    RegisterScenes(journal);
    // Takes effect without a frame; the step after it lets the objects start, and clearing the
    // journal then removes their start-up calls.
    SceneManager::LoadSceneImmediate("A");
    h.Step(1);
    journal.clear();

    // Only queues the load, so the list still holds A until the next frame has run.
    SceneManager::LoadScene("B");
    EXPECT_EQ(Names(SceneManager::GetLoadedScenes()), (std::vector<std::string>{"A"}));
    h.Step(1);
    EXPECT_EQ(Names(SceneManager::GetLoadedScenes()), (std::vector<std::string>{"B"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    // Old scene torn down, new one awoken at the end of the frame; the survivor keeps running.
    const std::vector<std::string> tail(journal.end() - 4, journal.end());
    // Only the last four entries are compared, as the same frame first wrote the Update and
    // LateUpdate calls of "a" and "keeper".
    EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST(SceneManager, AdditiveAndBackgroundLoadsAndAssetCleanUp) {
    std::vector<std::string> journal;  // outlives the harness, which tears the scene down
    testing_support::Harness h;
    RegisterScenes(journal);
    SceneManager::LoadSceneImmediate("A");

    auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    int completions = 0;
    op->completed.Add([&] { ++completions; });
    // Asked for between frames, so the very next step completes it.
    EXPECT_FALSE(op->isDone());  // a background load completes in a later frame
    h.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Names(SceneManager::GetLoadedScenes()), (std::vector<std::string>{"A", "B"}));
    // An additive load does not change the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");

    int cleaned = 0;
    // The handler runs when the clean-up is carried out in the next frame, not when it is
    // requested, hence the zero checked before the step.
    SceneManager::AddUnusedAssetsHandler([&] { ++cleaned; });
    auto unload = SceneManager::UnloadUnusedAssets();
    EXPECT_FALSE(unload->isDone());
    EXPECT_EQ(cleaned, 0);
    h.Step(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(cleaned, 1);

    SceneManager::UnloadSceneAsync("B");
    h.Step(1);
    EXPECT_EQ(Names(SceneManager::GetLoadedScenes()), (std::vector<std::string>{"A"}));

    SceneManager::LoadScene("Nowhere");
    // No step is needed: an unknown name is reported by the call itself.
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Error, "Scene <Nowhere> couldn't be loaded: no such scene"));
}

TEST(SceneManager, BackgroundLoadAskedForDuringAFrameCompletesInTheNextFrame) {
    std::vector<std::string> journal;
    testing_support::Harness h;
    RegisterScenes(journal);
    struct Asker : engine::Component {
        std::shared_ptr<engine::AsyncOperation> op;
        void Update() override {
            // Asks once only; without the check, each later frame would replace the operation with
            // a new one and the test would watch the wrong request.
            if (!op) op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
        }
    };
    auto* asker = GameObject::Create("asker")->AddComponent<Asker>();
    h.Step(1);
    ASSERT_TRUE(asker->op);
    // The frame that made the request does not complete it, unlike a request made between frames,
    // which is done after a single step.
    EXPECT_FALSE(asker->op->isDone());
    h.Step(1);
    EXPECT_TRUE(asker->op->isDone());
}

// A single load in the background followed by an additive one (a level launch: the game scene, then the
// level beside it): both arrive, in the order asked for, and the additive one is not replaced.
TEST(SceneManager, LoadsCompleteInTheOrderTheyWereAskedFor) {
    std::vector<std::string> journal;
    testing_support::Harness h;
    RegisterScenes(journal);
    SceneManager::Register("C", [](engine::Scene&) {
        struct Launcher : engine::Component {
            bool asked = false;
            void Update() override {
                if (asked) return;
                // Set before the requests, so that further frames of C do not queue the two loads
                // again.
                asked = true;
                SceneManager::LoadSceneAsync("A");
                // On its own this load would land at the end of the same frame. Here it has to
                // wait behind the background load of A; if it went first, the single load would
                // replace B.
                SceneManager::LoadScene("B", LoadSceneMode::Additive);
            }
        };
        GameObject::Create("c")->AddComponent<Launcher>();
    });
    SceneManager::LoadSceneImmediate("C");
    h.Step(1);
    EXPECT_EQ(Names(SceneManager::GetLoadedScenes()), (std::vector<std::string>{"C"}));  // both wait
    h.Step(1);
    // A removed C, and with it the launcher, before B was added beside it.
    EXPECT_EQ(Names(SceneManager::GetLoadedScenes()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}
