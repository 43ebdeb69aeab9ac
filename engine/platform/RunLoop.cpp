#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

// Tells whoever started the game that the first frame is on screen: a byte on the file descriptor named
// by DIFFGAME_FIRST_FRAME_FD, when set (start-up measurements, wrappers waiting for the window).
void SignalFirstFrame() {
    const char* fd = std::getenv("DIFFGAME_FIRST_FRAME_FD");
    if (!fd || !*fd) return;
    const int n = std::atoi(fd);
    if (n <= 2) return;
    const char byte = '1';
    if (write(n, &byte, 1) != 1)
        Log::Warning("DIFFGAME_FIRST_FRAME_FD: the first frame could not be signalled");
    close(n);
}

}  // namespace

int RunLoop(const RunOptions& options) {
#ifdef __GLIBC__
    // Pictures and atlases are large and short-lived. With a fixed threshold they always live in mapped
    // memory that goes back to the system whole when freed; otherwise the allocator raises its threshold
    // after the first such free and keeps the later ones in its heap, and a long session's resident size
    // climbs to the largest levels' sum. Set here so every program running the game loop gets it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Application::SetHeadless(options.headless);
    auto platform = options.headless ? CreateHeadlessPlatform() : CreateSdlPlatform();
    if (!platform->Init(options)) {
        platform->Shutdown();
        return 1;
    }
    if (options.onStart) options.onStart();
    // The screenshot is read at the end of the last frame, after drawing and before presenting.
    std::shared_ptr<Texture> lastFrame;
    long long frameIndex = 0;
    int screenshotToken = 0;
    if (!options.screenshotPath.empty())
        screenshotToken = GameLoop::AddSystem(FramePhase::EndOfFrame, [&] {
            if (options.frames < 0 || frameIndex == options.frames - 1 || Application::IsQuitRequested())
                lastFrame = RenderSystem::ReadFrame();
        });
    const double start = platform->Now();
    double last = start;
    double simulated = 0.0;
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        frameIndex = frame;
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
        if (frame == 0) SignalFirstFrame();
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
    int rc = 0;
    if (!options.screenshotPath.empty()) {
        GameLoop::RemoveSystem(screenshotToken);
        if (!lastFrame) {
            Log::Error("No frame was drawn for the screenshot <" + options.screenshotPath + ">");
            rc = 1;
        } else if (!lastFrame->SavePng(options.screenshotPath)) {
            rc = 1;
        }
    }
    // Scenes go before the device, so their components end with OnDisable/OnDestroy and their textures
    // are released while the renderer still exists; what they write on the way out is flushed.
    SceneManager::Shutdown();
    KeyValueStore::FlushDefault();
    platform->Shutdown();
    return rc;
}

}  // namespace engine
