/*
 * Passes pause, focus and quit reports on to GameLoop only when they change something, storing the
 * new state first so that code run by the call already sees it.
 */
#include "engine/platform/Application.h"

#include "engine/scene/GameLoop.h"

namespace engine {

void Application::NotifyPause(bool paused) {
    if (_Paused == paused) return;
    _Paused = paused;
    GameLoop::NotifyApplicationPause(paused);
}

void Application::NotifyFocus(bool focused) {
    if (_Focused == focused) return;
    _Focused = focused;
    GameLoop::NotifyApplicationFocus(focused);
}

void Application::NotifyQuit() {
    if (_QuitNotified) return;
    _QuitNotified = true;
    GameLoop::NotifyApplicationQuit();
}

// The version and identifier given to SetIdentity are kept.
void Application::Reset() {
    _TargetFrameRate = 60;
    _QuitRequested = false;
    _Headless = false;
    _Focused = true;
    _Paused = false;
    _QuitNotified = false;
}

}  // namespace engine
