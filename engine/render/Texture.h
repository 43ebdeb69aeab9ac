#pragma once
// A picture in memory: RGBA pixels (8 bits per channel, straight alpha), loaded from PNG or made in code.
// The renderer uploads it to the device on first use and again after Apply().
// Pixel coordinates run from the bottom-left corner, y up, like every other engine coordinate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
public:
    /// A texture of the given size filled with `fill`.
    Texture(int width, int height, Color fill = Color::Clear());
    /// A texture that takes over `rgba` (width x height straight RGBA pixels, top row first) without
    /// copying; a buffer of the wrong size is logged and gives a clear texture of that size.
    Texture(std::vector<std::uint8_t>&& rgba, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// The most pixels a loaded picture may have: 8 times the largest level atlas (2048 x 3705), so a
    /// file whose header claims more is refused before anything is allocated for it.
    static constexpr std::size_t kMaxPixels = 64u << 20;

    /// Decodes a PNG file; null (with an error naming the file) when it is missing or corrupt.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    /// Decodes PNG bytes; `name` is used in the error message. A declared size above kMaxPixels, or
    /// larger than the compressed data could possibly hold, is refused before the pixels are allocated.
    static std::shared_ptr<Texture> DecodePng(const std::vector<std::uint8_t>& bytes,
                                              const std::string& name);
    static std::shared_ptr<Texture> DecodePng(const std::uint8_t* bytes, std::size_t size,
                                              const std::string& name);

    int width() const { return _Width; }
    int height() const { return _Height; }
    const std::string& name() const { return _Name; }
    void SetName(std::string name) { _Name = std::move(name); }

    /// The pixel at (x, y) from the bottom-left; clear outside the texture.
    Color GetPixel(int x, int y) const;
    /// Sets one pixel (ignored outside the texture); call Apply() when done.
    void SetPixel(int x, int y, Color c);
    /// Raw RGBA bytes, top row first (the layout of PNG files and of the device).
    const std::vector<std::uint8_t>& pixels() const { return _Pixels; }
    std::vector<std::uint8_t>& mutablePixels() { return _Pixels; }
    /// Marks the pixels changed: the next draw uploads them and the opacity flag is recomputed.
    void Apply();

    /// True when every pixel has full alpha; such textures draw without blending.
    bool isOpaque() const { return _Opaque; }

    /// A copy `scale` times the size each way (rounded, at least 1 pixel): each new pixel is the
    /// area-weighted average of the pixels it covers (colours weighted by alpha); enlarging interpolates
    /// linearly.
    std::shared_ptr<Texture> Resampled(float scale) const;
    /// Encodes the pixels as PNG (RGB when opaque, else RGBA); empty on failure.
    std::vector<std::uint8_t> EncodePng() const;
    /// Writes the pixels as a PNG file, replacing it; false (with the reason logged) on failure.
    bool SavePng(const std::string& path) const;

    /// Renderer internal: the device copy and the pixel version it was made from.
    struct DeviceHandle {
        std::shared_ptr<void> object;  // owned by the backend that made it
        const void* owner = nullptr;   // the device it belongs to
        std::uint64_t version = 0;
    };
    DeviceHandle& deviceHandle() const { return _Device; }
    std::uint64_t version() const { return _Version; }

private:
    void ComputeOpacity();
    int _Width;
    int _Height;
    std::string _Name;
    std::vector<std::uint8_t> _Pixels;
    bool _Opaque = false;
    std::uint64_t _Version = 1;
    mutable DeviceHandle _Device;
};

}  // namespace engine
