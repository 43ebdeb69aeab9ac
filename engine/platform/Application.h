#pragma once
// Application-wide services: frame rate, quitting, pause and focus state, headless mode, identity.

#include <string>

namespace engine {

class Application {
public:
    /// Frames per second the loop aims for (0 or less: as fast as the display allows).
    static void SetTargetFrameRate(int fps) { _TargetFrameRate = fps; }
    static int targetFrameRate() { return _TargetFrameRate; }

    /// Asks the loop to end after the current frame.
    static void Quit() { _QuitRequested = true; }
    static bool IsQuitRequested() { return _QuitRequested; }

    /// True when running without a display or audio device.
    static bool isHeadless() { return _Headless; }
    static bool isFocused() { return _Focused; }
    static bool isPaused() { return _Paused; }

    static std::string version() { return _Version; }
    static std::string identifier() { return _Identifier; }
    static void SetIdentity(std::string version, std::string identifier) {
        _Version = std::move(version);
        _Identifier = std::move(identifier);
    }

    /// Platform backends report state changes here; components get OnApplicationPause/Focus/Quit.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();

    /// Engine internal: set by the runner.
    static void SetHeadless(bool headless) { _Headless = headless; }
    /// Back to the state of a fresh start (tests).
    static void Reset();

private:
    static inline int _TargetFrameRate = 60;
    static inline bool _QuitRequested = false;
    static inline bool _Headless = false;
    static inline bool _Focused = true;
    static inline bool _Paused = false;
    static inline bool _QuitNotified = false;
    static inline std::string _Version = "0.1.0";
    static inline std::string _Identifier = "com.diffgame.game";
};

}  // namespace engine
