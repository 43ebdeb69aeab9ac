#pragma once
// Base of the drawn UI elements (images, labels). A graphic whose `raycastTarget` is on receives pointer
// events; the topmost such graphic under a pointer is the event's target.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class Digest;
class RectTransform;
class RenderDevice;

class Graphic : public Component {
public:
    Graphic() = default;

    /// Tint (default white); its alpha multiplies with the canvas groups above.
    Color color = Color::White();
    /// The per-graphic hit-test flag.
    bool raycastTarget = true;

    /// Adds a RectTransform to the object when missing.
    void Awake() override;

    RectTransform* rectTransform() const;
    /// The canvas above this graphic, or null.
    Canvas* canvas() const;
    /// Whether a screen point hits this graphic (inside its rectangle by default).
    virtual bool HitTest(Vector2 screen) const;
    /// Draws the graphic with an extra alpha factor (canvas groups).
    virtual void Draw(RenderDevice& device, float alpha) = 0;
    /// Adds everything that changes how this graphic draws (its colour and where its rectangle lies on
    /// screen here; kinds add their own state), so a window can skip a frame nothing changed in.
    virtual void AddToDigest(Digest& digest) const;
    /// The local rectangle the graphic draws into (its RectTransform's by default).
    virtual Rect drawnLocalRect() const;
    /// Where the graphic draws on screen: its drawn rectangle's corners, bounded, in screen pixels.
    Rect ScreenBounds() const;
};

}  // namespace engine
