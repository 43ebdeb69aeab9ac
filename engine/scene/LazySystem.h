#pragma once
// A frame system that registers itself with the GameLoop on first use and again after the loop's
// systems were cleared (GameLoop::ResetAll, as every test does). Modules that only have work while
// some component exists call Ensure() when such a component appears.
//
// The registered closure carries a guard; when the loop drops the closure, the guard marks the system
// as unregistered, so the next Ensure() adds it again.

#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/GameLoop.h"

namespace engine {

class LazySystem {
public:
    LazySystem(FramePhase phase, std::function<void()> step) : _Phase(phase), _Step(std::move(step)) {}
    LazySystem(const LazySystem&) = delete;
    LazySystem& operator=(const LazySystem&) = delete;

    /// Registers the step with the GameLoop unless it is registered already; true when it was added now.
    bool Ensure() {
        if (*_Registered) return false;
        *_Registered = true;
        auto guard = std::make_shared<Guard>(_Registered);
        GameLoop::AddSystem(_Phase, [step = _Step, guard] { step(); });
        return true;
    }
    bool IsRegistered() const { return *_Registered; }

private:
    struct Guard {
        explicit Guard(std::shared_ptr<bool> flag) : registered(std::move(flag)) {}
        ~Guard() { *registered = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        std::shared_ptr<bool> registered;
    };

    FramePhase _Phase;
    std::function<void()> _Step;
    std::shared_ptr<bool> _Registered = std::make_shared<bool>(false);
};

}  // namespace engine
