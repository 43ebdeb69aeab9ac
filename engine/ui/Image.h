#pragma once
// A UI image: a sprite (or a plain colour) stretched over the element's rectangle, optionally filled
// from the left up to `fillAmount` and optionally keeping the sprite's aspect. A sliced image keeps the
// sprite's border (nine-slice) at its own size and stretches only the edges and the middle, so panels and
// buttons take any size with unstretched corners; a texel of the sprite covers 100 ÷ pixelsPerUnit
// canvas units.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled, Sliced };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    /// What is drawn (none: a plain rectangle of `color`).
    std::shared_ptr<Sprite> sprite;
    /// Simple stretches the sprite over the rectangle; Filled shows the part up to fillAmount; Sliced
    /// stretches it by its nine-slice border (like Simple when it has none).
    ImageType type = ImageType::Simple;
    /// Filled images: the fraction shown, from the left edge (0..1).
    float fillAmount = 1.f;
    /// Shrinks the drawn sprite inside the rectangle so it keeps its own aspect.
    bool preserveAspect = false;
    /// Takes pointers only inside the ellipse its rectangle bounds (a round button), so that a tap by its
    /// corners reaches what lies below.
    bool elliptic = false;

    /// Sets the rectangle to the sprite's pixel size.
    void SetNativeSize();
    /// The rectangle actually covered, in local coordinates (after aspect and fill).
    Rect drawnRect() const;
    Rect drawnLocalRect() const override { return drawnRect(); }
    void Draw(RenderDevice& device, float alpha) override;
    bool HitTest(Vector2 screen) const override;
    void AddToDigest(Digest& digest) const override;

private:
    void DrawSliced(RenderDevice& device, const Rect& local, Color c);
};

}  // namespace engine
