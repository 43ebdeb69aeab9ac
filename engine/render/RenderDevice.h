#pragma once
// What drawing needs of a device: a target of a pixel size, clip rectangles, clearing, textured
// triangles and quads, and reading the drawn pixels back. Coordinates are target pixels from the
// top-left (the backends' own convention); the render system converts from the engine's y-up screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

/// A vertex for the device: position in target pixels (y down), colour, texture coordinate (v down).
struct DeviceVertex {
    float x = 0.f, y = 0.f;
    Color color;
    float u = 0.f, v = 0.f;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// Drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// A short name of the backend ("software", "opengl" ...).
    virtual const char* name() const = 0;

    /// Limits drawing to a rectangle (pixels, y down); an empty rectangle removes the limit.
    virtual void SetClip(int x, int y, int w, int h) = 0;
    /// Fills the clip rectangle (or everything) with a colour.
    virtual void Clear(Color color) = 0;
    /// Draws texture pixels `src` (texel rectangle, y down) into `dst` (float pixels, y down), flipped as
    /// asked, tinted by `color`.
    virtual void DrawQuad(const Texture* texture, const Rect& src, const Rect& dst, bool flipX, bool flipY,
                          Color color, BlendMode blend) = 0;
    /// Draws indexed triangles; `texture` may be null (vertex colours only).
    virtual void DrawTriangles(const Texture* texture, const std::vector<DeviceVertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend) = 0;
    /// Reads the drawn pixels as RGBA rows, top row first.
    virtual std::shared_ptr<Texture> ReadPixels() = 0;
    /// Called before a frame is drawn: true when the pixels the last frame drew are still there, so a
    /// frame may draw only the part that changed (a memory surface, a window drawn through a texture).
    virtual bool KeepsFrame() { return false; }
};

}  // namespace engine
