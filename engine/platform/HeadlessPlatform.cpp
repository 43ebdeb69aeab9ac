/*
 * Runs the game without a window: frames are drawn by a software device into memory at the size
 * given in the options. Init hands that device to RenderSystem and registers the drawing in the
 * Render phase, which leaves Present nothing to do. The device is owned here while RenderSystem
 * holds a raw pointer, so RenderSystem must be told before a device is replaced or dropped.
 */
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/GameLoop.h"

namespace engine {

namespace {

class HeadlessPlatform final : public Platform {
public:
    bool Init(const RunOptions& options) override {
        Screen::SetSize(options.width, options.height);
        _Device = SdlRenderDevice::CreateSoftware(options.width, options.height);
        if (!_Device) return false;
        RenderSystem::SetDevice(_Device.get());
        _RenderToken = GameLoop::AddSystem(FramePhase::Render, [] { RenderSystem::DrawFrame(); });
        return true;
    }
    void PumpEvents() override {
        Input::BeginFrame();
        // A resize: a new surface of that size; textures keep their pixels and make new device copies.
        int w = 0, h = 0;
        if (Screen::TakeRequestedSize(w, h) && (w != Screen::width() || h != Screen::height())) {
            auto device = SdlRenderDevice::CreateSoftware(w, h);
            if (!device) return;
            // RenderSystem switches to the new device before the move destroys the old one; the
            // other order would leave it pointing at freed memory.
            RenderSystem::SetDevice(device.get());
            _Device = std::move(device);
            Screen::SetSize(w, h);
        }
    }
    void Present() override {}
    double Now() override { return DateTime::MonotonicSeconds(); }
    // Headless frames run on simulated time in RunLoop, so there is nothing to wait for.
    void SleepFor(double) override {}
    void Shutdown() override {
        GameLoop::RemoveSystem(_RenderToken);
        if (RenderSystem::device() == _Device.get()) RenderSystem::SetDevice(nullptr);
        _Device.reset();
    }

private:
    std::unique_ptr<SdlRenderDevice> _Device;
    int _RenderToken = 0;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform() {
    return std::make_unique<HeadlessPlatform>();
}

}  // namespace engine
