#pragma once
// Draws a frame: every camera in depth order (clear, then its renderers), then the screen overlays
// (UI canvases). The platform sets the device and calls DrawFrame from the frame's Render phase, so
// end-of-frame waits see the finished frame and can read it back.

#include <functional>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

/// Cuts a quad (destination pixels and source texels, with flips) to the part inside `view`, so that
/// devices never scale texels that end up clipped; false when nothing is left.
bool CropToView(Rect& dst, Rect& src, bool flipX, bool flipY, const Rect& view);

class RenderSystem {
public:
    /// Draws over the cameras' output, in screen pixels; the UI registers one.
    using OverlayDrawer = std::function<void(RenderDevice&)>;

    /// The device frames are drawn to (null: nothing is drawn). Not owned.
    static void SetDevice(RenderDevice* device);
    static RenderDevice* device() { return _Device; }
    /// Draws the current scenes to the device.
    static void DrawFrame();
    /// Draws the current scenes to a given device (tests, benchmarks).
    static void DrawFrame(RenderDevice& device);
    /// Draws one camera's view to a device.
    static void DrawCamera(RenderDevice& device, const Camera& camera);
    /// Adds a drawer run after the cameras, in order of `order`; returns a token for RemoveOverlay.
    static int AddOverlay(int order, OverlayDrawer drawer);
    static void RemoveOverlay(int token);
    /// The last drawn frame as a texture (screen size, pixels as shown), or null without a device.
    static std::shared_ptr<Texture> ReadFrame();
    /// Background colour where no camera draws.
    static inline Color emptyColor{0.f, 0.f, 0.f, 1.f};
    /// Draws a still of the whole frame below a modal layer instead of the cameras when it returns true
    /// (set by the UI's Backdrop; empty: the cameras always draw).
    static inline bool (*StillDrawer)(RenderDevice&) = nullptr;

private:
    static inline RenderDevice* _Device = nullptr;
};

}  // namespace engine
