#pragma once
// The SDL2 renderer behind the drawing: either a window's renderer or a software renderer drawing into
// a memory surface (headless runs, tests, benchmarks). Both take the same draw path. On the memory surface
// quads are copied by the device's own nearest-texel blitter (several times faster than SDL's scaled
// blended blits); triangles, clears and read-back go through SDL's software renderer on the same surface.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderDevice final : public RenderDevice {
public:
    /// Wraps a renderer made by the platform (not owned).
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    /// Makes a software renderer over a memory surface of this size (needs no display).
    static std::unique_ptr<SdlRenderDevice> CreateSoftware(int width, int height);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int width() const override;
    int height() const override;
    const char* name() const override { return _Name.c_str(); }
    void SetClip(int x, int y, int w, int h) override;
    void Clear(Color color) override;
    void DrawQuad(const Texture* texture, const Rect& src, const Rect& dst, bool flipX, bool flipY,
                  Color color, BlendMode blend) override;
    void DrawTriangles(const Texture* texture, const std::vector<DeviceVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend) override;
    std::shared_ptr<Texture> ReadPixels() override;
    bool KeepsFrame() override;

    /// Windows: draws every frame into a texture of the window's size that keeps it, so a frame can
    /// redraw only what changed; Present then copies it to the window. Off when targets are unsupported.
    void KeepFrameInTexture();
    /// Shows the drawn frame in the window.
    void Present();
    /// The frame texture's pixels were lost (the driver reset its render targets).
    void FrameLost() { _FrameValid = false; }

    SDL_Renderer* renderer() const { return _Renderer; }
    /// A texture as the memory surface draws it (defined with the device).
    struct SoftTexture;

private:
    SDL_Texture* DeviceTexture(const Texture* texture);
    /// The texture's software copy, made again when its pixels changed.
    SoftTexture& SoftwarePixels(const Texture* texture);
    /// The surface's pixels that may be drawn: left, top, right, bottom (the last two outside).
    std::array<int, 4> SurfaceClip() const;
    void SoftwareQuad(const Texture* texture, const Rect& src, const Rect& dst, bool flipX, bool flipY,
                      Color color, BlendMode blend);
    /// A textured parallelogram of one colour (a rotated sprite) drawn straight into the surface; false
    /// when the triangles are anything else (SDL draws those).
    bool SoftwareTexturedQuad(const Texture* texture, const std::vector<DeviceVertex>& vertices,
                              const std::vector<int>& indices, BlendMode blend);
    // Per-quad scratch, kept so drawing allocates nothing once warm.
    std::vector<int> _Cols, _Rows, _FirstAt;
    std::vector<std::uint32_t> _Gathered;
    int _ClipX = 0, _ClipY = 0, _ClipW = 0, _ClipH = 0;  // 0 width: no clip
    SDL_Renderer* _Renderer = nullptr;
    SDL_Surface* _Surface = nullptr;  // owned, software renderer only
    void* _SurfacePixels = nullptr;   // the surface's pixels, owned
    bool _OwnsRenderer = false;
    SDL_Texture* _Frame = nullptr;  // the kept frame of a window, when drawn through a texture
    int _FrameW = 0, _FrameH = 0;
    bool _UseFrame = false, _FrameValid = false;
    std::shared_ptr<bool> _Alive;  // shared with the device copies of textures
    std::string _Name;
};

}  // namespace engine
