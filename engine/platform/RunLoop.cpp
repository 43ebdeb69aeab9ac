#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameLoop.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

int RunLoop(const RunOptions& options) {
    Application::SetHeadless(options.headless);
    auto platform = options.headless ? CreateHeadlessPlatform() : CreateSdlPlatform();
    if (!platform->Init(options)) {
        platform->Shutdown();
        return 1;
    }
    const double start = platform->Now();
    double last = start;
    double simulated = 0.0;
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        platform->PumpEvents();
        if (Application::IsQuitRequested()) break;
        double dt;
        double realtime;
        if (options.fixedDt > 0.0 || options.headless) {
            const int fps = Application::targetFrameRate();
            dt = options.fixedDt > 0.0 ? options.fixedDt : 1.0 / (fps > 0 ? fps : 60);
            simulated += dt;
            realtime = simulated;
        } else {
            const double now = platform->Now();
            dt = frame == 0 ? 0.0 : now - last;
            last = now;
            realtime = now - start;
        }
        GameLoop::RunFrame(dt, realtime);
        platform->Present();
        if (Application::IsQuitRequested()) break;
        if (!options.headless) {
            const int fps = Application::targetFrameRate();
            if (fps > 0) {
                const double frameEnd = last + 1.0 / fps;
                const double wait = frameEnd - platform->Now();
                if (wait > 0.001) platform->SleepFor(wait);
            }
        }
    }
    Application::NotifyQuit();
    KeyValueStore::FlushDefault();
    platform->Shutdown();
    return 0;
}

}  // namespace engine
