#pragma once
// Draws a sprite at its object's transform, tinted and optionally flipped about the pivot.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    /// What is drawn (none: nothing).
    std::shared_ptr<Sprite> sprite;
    /// Tint multiplied into the sprite (default white).
    Color color = Color::White();
    /// Mirror the sprite about its pivot, horizontally / vertically (default off).
    bool flipX = false;
    bool flipY = false;

    /// The sprite's extent in world units (after the transform; rotation widens it), or an empty rect.
    Rect worldBounds() const;
};

}  // namespace engine
