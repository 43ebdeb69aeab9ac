#pragma once
// A hidden press area: held for showTime seconds of real time, it opens the ad service's diagnostic
// screen. Releasing earlier opens nothing; a new press starts the wait again from zero.

#include "engine/scene/Component.h"
#include "engine/scene/Coroutine.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace game {

class MediationDebugger : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    float showTime = 5.f;  // seconds the press must last (scene data)

    /// A press: the wait starts (again).
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// A release: the wait stops.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// Whether a press is being timed.
    bool IsWaiting() const { return static_cast<bool>(_debuggerShowRoutine); }

private:
    engine::Coroutine ShowAfterWait();
    void StopWait();

    engine::CoroutineId _debuggerShowRoutine;  // the running wait, or none
};

}  // namespace game
