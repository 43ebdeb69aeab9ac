#pragma once
// A region of a texture drawn as a quad: its rectangle in texture pixels, its pivot and pixels per unit.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

namespace engine {

class Sprite {
public:
    /// A sprite of `rect` (texture pixels, from the bottom-left) with its pivot given as a fraction of the
    /// rectangle ((0.5, 0.5) is the centre) and `pixelsPerUnit` texture pixels per world unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 normalizedPivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          std::string name = "");
    /// A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          Vector2 normalizedPivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          std::string name = "");

    const std::string& name() const { return _Name; }
    const std::shared_ptr<Texture>& texture() const { return _Texture; }
    /// The rectangle in texture pixels.
    Rect rect() const { return _Rect; }
    /// The same rectangle as it lies in the texture (sprites are always packed as rectangles).
    Rect textureRect() const { return _Rect; }
    /// Whether the sprite comes from an atlas.
    bool packed() const { return _Packed; }
    void SetPacked(bool packed) { _Packed = packed; }
    /// The pivot in pixels from the rectangle's bottom-left corner.
    Vector2 pivot() const { return _Pivot; }
    float pixelsPerUnit() const { return _PixelsPerUnit; }
    /// The sprite's extent in local units: centre and size, relative to the pivot.
    Rect bounds() const;
    /// Nine-slice borders in texture pixels: left (x), bottom (y), right (z), top (w). The corners keep
    /// their size when a sliced image stretches; zero everywhere means no slicing.
    Vector4 border() const { return _Border; }
    void SetBorder(Vector4 border) { _Border = border; }
    /// A large rectangle of fully opaque texels inside rect() (texture pixels, from the bottom-left; empty
    /// when there is none): whatever it is drawn over is hidden there. Kept until the texture changes.
    Rect solidRect() const;

private:
    std::string _Name;
    std::shared_ptr<Texture> _Texture;
    Rect _Rect;
    Vector2 _Pivot;
    float _PixelsPerUnit = 100.f;
    bool _Packed = false;
    Vector4 _Border;
    mutable Rect _Solid;
    mutable const Texture* _SolidOf = nullptr;  // the texture and version _Solid was found in
    mutable std::uint64_t _SolidVersion = 0;
};

}  // namespace engine
