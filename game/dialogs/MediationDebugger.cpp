/*
 * Keeps one coroutine id for the press being timed, so that a release or a new press can cancel
 * the wait before it opens the debugger.
 */
#include "game/dialogs/MediationDebugger.h"

#include "engine/sdk/AdMediation.h"

namespace game {

void MediationDebugger::OnPointerDown(engine::PointerEventData&) {
    StopWait();
    _debuggerShowRoutine = StartCoroutine(ShowAfterWait());
}

void MediationDebugger::OnPointerUp(engine::PointerEventData&) {
    StopWait();
}

void MediationDebugger::StopWait() {
    if (_debuggerShowRoutine) StopCoroutine(_debuggerShowRoutine);
    _debuggerShowRoutine = {};
}

engine::Coroutine MediationDebugger::ShowAfterWait() {
    co_await engine::WaitRealtime(showTime);
    // Cleared first, so IsWaiting is already false when the screen opens.
    _debuggerShowRoutine = {};
    engine::AdMediation::Current().ShowMediationDebugger();
}

}  // namespace game
