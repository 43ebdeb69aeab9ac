#pragma once
// One frame of the game, in this order:
//   1. the clock advances;  2. EarlyUpdate systems (input dispatch);
//   3. Start for components enabled since the last frame;  4. Update;
//   5. timed sequences and delayed calls;  6. Tween systems;  7. Animation systems (clip end events);
//   8. LateUpdate;  9. Render systems;  10. end-of-frame waits;  11. deferred destruction;
//   12. pending scene loads and unloads.

#include <functional>
#include <vector>

namespace engine {

enum class FramePhase { EarlyUpdate, Tweens, Animation, Render, EndOfFrame };

class GameLoop {
public:
    /// Runs one frame that lasted `unscaledDt` seconds; `realtime` is the real clock reading.
    static void RunFrame(double unscaledDt, double realtime);
    /// Runs one frame, real time advancing with the frame time (headless runs and tests).
    static void RunFrame(double unscaledDt);

    /// Adds a per-frame system at a phase; returns a token for RemoveSystem.
    static int AddSystem(FramePhase phase, std::function<void()> system);
    static void RemoveSystem(int token);

    /// Sends pause/resume, focus and quit notifications to active and enabled components.
    static void NotifyApplicationPause(bool paused);
    static void NotifyApplicationFocus(bool focused);
    static void NotifyApplicationQuit();

    /// Clears every scene, sequence, delayed call and system, and resets the clock (tests).
    static void ResetAll();
};

}  // namespace engine
