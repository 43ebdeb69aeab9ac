#pragma once
// A UI image: a sprite (or a plain colour) stretched over the element's rectangle, optionally filled
// from the left up to `fillAmount` and optionally keeping the sprite's aspect.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    /// What is drawn (none: a plain rectangle of `color`).
    std::shared_ptr<Sprite> sprite;
    /// Simple stretches the sprite over the rectangle; Filled shows the part up to fillAmount.
    ImageType type = ImageType::Simple;
    /// Filled images: the fraction shown, from the left edge (0..1).
    float fillAmount = 1.f;
    /// Shrinks the drawn sprite inside the rectangle so it keeps its own aspect.
    bool preserveAspect = false;

    /// Sets the rectangle to the sprite's pixel size.
    void SetNativeSize();
    /// The rectangle actually covered, in local coordinates (after aspect and fill).
    Rect drawnRect() const;
    void Draw(RenderDevice& device, float alpha) override;
};

}  // namespace engine
