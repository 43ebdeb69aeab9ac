#pragma once
// A platform backend: what the run loop needs of the device (events, presenting a frame, the clock).

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct RunOptions {
    bool headless = false;
    long long frames = -1;  // frames to run; negative: until quit
    double fixedDt = 0.0;   // seconds per frame; 0: measured (windowed) or 1/target rate (headless)
    int width = 1280;
    int height = 720;
    std::string title = "Spot the Difference";
    std::string screenshotPath;     // when set (with a frame count): the last frame is written here as PNG
    std::function<void()> onStart;  // called once the device is set up, before the first frame
};

class Platform {
public:
    virtual ~Platform() = default;
    /// Sets the device up; false (with the reason logged) when it cannot.
    virtual bool Init(const RunOptions& options) = 0;
    /// Turns pending device events into engine input and application notifications.
    virtual void PumpEvents() = 0;
    /// Shows the drawn frame (drawing itself happens in the frame's Render phase).
    virtual void Present() = 0;
    /// Real seconds since start.
    virtual double Now() = 0;
    /// Waits until `seconds` from now (frame pacing).
    virtual void SleepFor(double seconds) = 0;
    virtual void Shutdown() = 0;
};

/// The backend without display or audio device (tests, benchmarks, screenshots); it draws each frame
/// with the software renderer into a memory surface of the options' size.
std::unique_ptr<Platform> CreateHeadlessPlatform();
/// The SDL2 window backend.
std::unique_ptr<Platform> CreateSdlPlatform();

/// Runs the frame loop on the chosen backend until quit or the frame count; returns the exit code.
int RunLoop(const RunOptions& options);

}  // namespace engine
