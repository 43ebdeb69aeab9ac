/*
 * Drives one frame by running registered systems and component callbacks in a fixed order, with
 * all state in one static State object. RunFrame collects the active components once, then walks
 * that shared list for Start, Update and LateUpdate, and empties it at the end of the frame.
 * Systems run between those passes according to their phase. The Notify functions work outside
 * this sequence and collect a list of their own.
 */
#include "engine/scene/GameLoop.h"

#include <algorithm>
#include <map>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

struct System {
    int token;
    FramePhase phase;
    std::function<void()> fn;
};

struct State {
    std::vector<System> systems;
    int nextToken = 1;
    std::vector<WeakRef<Component>> behaviours;
    double realtime = 0.0;
};

State& S() {
    static State& s = *new State();  // never destroyed: objects torn down at exit still reach it
    return s;
}

void RunSystems(FramePhase phase) {
    // Copy: a system may add or remove systems.
    std::vector<std::function<void()>> due;
    // A system removed during its phase still runs this time if it was copied here, and one added
    // waits for the next run of that phase.
    for (auto& s : S().systems)
        if (s.phase == phase) due.push_back(s.fn);
    for (auto& fn : due) {
        // Caught per system, so one that throws does not keep the rest of the phase from running.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in frame system: ") + e.what());
        } catch (...) {
            Log::Error("Exception in frame system");
        }
    }
}

template <class F>
void ForEachBehaviour(F&& f) {
    // By index, with the size read each time: a callback may enable components, which joins the list
    // (and may make it grow), so no iterator is held across a call.
    for (std::size_t i = 0; i < S().behaviours.size(); ++i) {
        Component* c = S().behaviours[i].Get();
        // Tested just before each call, because an earlier callback in the same pass may have
        // disabled or deactivated this component.
        if (c && c->isActiveAndEnabled()) f(*c);
    }
}

}  // namespace

void GameLoop::RunFrame(double unscaledDt) {
    // Builds on the last stored reading: from 0, two frames of 0.5 give 0.5 and then 1.0.
    S().realtime += unscaledDt;
    RunFrame(unscaledDt, S().realtime);
}

void GameLoop::RunFrame(double unscaledDt, double realtime) {
    auto& s = S();
    s.realtime = realtime;
    Time::BeginFrame(unscaledDt, realtime);
    RunSystems(FramePhase::EarlyUpdate);

    Lifecycle::CollectActive(s.behaviours);
    ForEachBehaviour([](Component& c) {
        if (c.IsStarted()) return;
        // Marked before the call, so a Start that fails is not tried again next frame.
        Lifecycle::MarkStarted(c);
        Lifecycle::Call(c, "Start", [&] { c.Start(); });
    });
    ForEachBehaviour([](Component& c) {
        // A component that joined the list after the Start pass is skipped here and gets its Start
        // in a later frame before any Update.
        if (c.IsStarted()) Lifecycle::Call(c, "Update", [&] { c.Update(); });
    });

    Scheduler::Tick(false);
    Scheduler::TickInvokes();
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Animation);

    ForEachBehaviour([](Component& c) {
        if (c.IsStarted()) Lifecycle::Call(c, "LateUpdate", [&] { c.LateUpdate(); });
    });

    RunSystems(FramePhase::Render);
    Scheduler::Tick(true);
    RunSystems(FramePhase::EndOfFrame);

    Lifecycle::ProcessDestroyQueue();
    SceneManager::ProcessPending();
    // Runs a second time so that objects queued for destruction during the scene changes do not
    // wait for the next frame.
    Lifecycle::ProcessDestroyQueue();
    s.behaviours.clear();
}

int GameLoop::AddSystem(FramePhase phase, std::function<void()> system) {
    // Tokens count up from 1 and ResetAll keeps the counter, so an old token cannot remove a newer
    // system.
    int token = S().nextToken++;
    S().systems.push_back({token, phase, std::move(system)});
    return token;
}

void GameLoop::RemoveSystem(int token) {
    std::erase_if(S().systems, [token](const System& s) { return s.token == token; });
}

namespace {
template <class F>
void Notify(const char* what, F&& f) {
    std::vector<WeakRef<Component>> list;
    Lifecycle::CollectActive(list);
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled() && c->IsAwoken()) Lifecycle::Call(*c, what, [&] { f(*c); });
    }
}
}  // namespace

void GameLoop::NotifyApplicationPause(bool paused) {
    Notify("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void GameLoop::NotifyApplicationFocus(bool focused) {
    Notify("OnApplicationFocus", [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void GameLoop::NotifyApplicationQuit() {
    Notify("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

void GameLoop::ResetAll() {
    SceneManager::Shutdown();
    Lifecycle::ClearQueues();
    Scheduler::Clear();
    S().systems.clear();
    S().behaviours.clear();
    S().realtime = 0.0;
    Time::Reset();
}

}  // namespace engine
