#pragma once
// Draws a frame: every camera in depth order (clear, then its renderers), then the screen overlays
// (UI canvases). The platform sets the device and calls DrawFrame from the frame's Render phase, so
// end-of-frame waits see the finished frame and can read it back.

#include <functional>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class Digest;
class FrameElements;

/// Cuts a quad (destination pixels and source texels, with flips) to the part inside `view`, so that
/// devices never scale texels that end up clipped; false when nothing is left.
bool CropToView(Rect& dst, Rect& src, bool flipX, bool flipY, const Rect& view);

class RenderSystem {
public:
    /// Draws over the cameras' output, in screen pixels; the UI registers one.
    using OverlayDrawer = std::function<void(RenderDevice&)>;
    /// Adds everything an overlay would draw (its parts, each with where it draws), so an unchanged frame
    /// can be skipped and a changed one redrawn only where it changed.
    using OverlayDigest = std::function<void(FrameElements&)>;

    /// The device frames are drawn to (null: nothing is drawn). Not owned.
    static void SetDevice(RenderDevice* device);
    static RenderDevice* device() { return _Device; }
    /// Draws the current scenes to the device.
    static void DrawFrame();
    /// Draws the current scenes to a given device (tests, benchmarks).
    static void DrawFrame(RenderDevice& device);
    /// Draws one camera's view to a device.
    static void DrawCamera(RenderDevice& device, const Camera& camera);
    /// Adds a drawer run after the cameras, in order of `order`; returns a token for RemoveOverlay. An
    /// overlay without a digest counts as changed on every frame, so windows never skip a frame it draws.
    static int AddOverlay(int order, OverlayDrawer drawer, OverlayDigest digest = {});
    static void RemoveOverlay(int token);
    /// The last drawn frame as a texture (screen size, pixels as shown), or null without a device. After
    /// a skipped frame the frame is drawn first, since a presented window's back buffer holds no picture.
    static std::shared_ptr<Texture> ReadFrame();

    /// A digest of everything the next frame would show on a device of this size: the screen, the
    /// cameras, every renderer they see with its transform, sprite, mesh and material, the overlays and
    /// the modal still. Equal digests mean an equal picture.
    static std::uint64_t FrameDigest(int width, int height);
    /// Takes what the next frame would show, part by part (FrameDigest is its value).
    static void CollectFrame(FrameElements& frame, int width, int height);
    /// Windows: draws the frame only when its digest differs from the last drawn one (or a redraw was
    /// asked for), so a still screen costs almost nothing; returns whether it drew. On a device that
    /// keeps its picture between frames only the box of the screen that changed is drawn again.
    static bool DrawFrameIfChanged();
    /// The box (device pixels, y down) the last DrawFrameIfChanged drew: the whole screen or the changed
    /// part.
    static void DrawnBox(int& x, int& y, int& w, int& h);
    /// Whether the last DrawFrameIfChanged drew (the platform presents only then).
    static bool frameDrawn() { return _FrameDrawn; }
    /// The next DrawFrameIfChanged draws whatever the digest says (the window was exposed or resized).
    static void RequestRedraw() { _RedrawRequested = true; }
    /// Background colour where no camera draws.
    static inline Color emptyColor{0.f, 0.f, 0.f, 1.f};
    /// Draws a still of the whole frame below a modal layer instead of the cameras when it returns true
    /// (set by the UI's Backdrop; empty: the cameras always draw).
    static inline bool (*StillDrawer)(RenderDevice&) = nullptr;
    /// Adds the still's state to the frame digest (set with StillDrawer).
    static inline void (*StillDigest)(Digest&) = nullptr;
    /// True while the next frame must be drawn whole (a modal layer is about to read the frame it covers);
    /// set with StillDrawer.
    static inline bool (*StillPending)() = nullptr;

private:
    static inline RenderDevice* _Device = nullptr;
    static inline bool _FrameDrawn = false;
    static inline bool _FrameSkipped = false;
    static inline bool _RedrawRequested = true;
    static inline std::uint64_t _DrawnDigest = 0;
    static inline int _BoxX = 0, _BoxY = 0, _BoxW = 0, _BoxH = 0;
};

}  // namespace engine
