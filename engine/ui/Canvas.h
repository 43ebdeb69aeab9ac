#pragma once
// A screen-space UI root. The canvas keeps its RectTransform the size of the screen in canvas units and
// draws its graphics over the cameras' output, depth-first in hierarchy order (later siblings on top);
// canvases draw in sortingOrder. Canvas coordinates are measured from the canvas centre.
//
// Scaling: ConstantPixelSize uses `scaleFactor` canvas-to-screen pixels; ScaleWithScreenSize scales from
// `referenceResolution`, matching width (0), height (1) or a blend of both (logarithmic, like most UI kits).

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class FrameElements;
class RenderDevice;
class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    Canvas() = default;

    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    /// Canvas units to screen pixels (ConstantPixelSize).
    float scaleFactor = 1.f;
    /// The screen size the layout was made for (ScaleWithScreenSize).
    Vector2 referenceResolution{1920.f, 1080.f};
    /// 0: fit the width, 1: fit the height (ScaleWithScreenSize).
    float matchWidthOrHeight = 0.5f;

    /// Adds the canvas's RectTransform when missing and sizes it for the screen.
    void Awake() override;
    /// Joins the enabled canvases (and registers the UI drawing with the render system, once).
    void OnEnable() override;
    /// Leaves the enabled canvases.
    void OnDisable() override;
    ~Canvas() override;

    /// Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    /// The canvas size in canvas units.
    Vector2 size() const;
    /// A screen point in canvas units from the canvas centre.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    RectTransform* rectTransform() const;

    /// Sizes and places the root rectangle for the screen and keeps anchored children in place.
    void UpdateLayout();
    /// Draws this canvas's graphics.
    void Draw(RenderDevice& device);

    /// Every enabled canvas of the active hierarchy that is not inside another canvas, in drawing order
    /// (sortingOrder, then the order they were enabled in). Canvases register themselves when enabled,
    /// so this walks no scene; the list is valid until a canvas is enabled or disabled.
    static const std::vector<Canvas*>& AllCanvases();
    /// Lays out every canvas (the event system and the renderer call this first).
    static void UpdateAllLayouts();
    /// Draws every canvas (the render system's overlay).
    static void DrawAll(RenderDevice& device);
    /// Adds what DrawAll would draw to a frame digest.
    static void DigestAll(FrameElements& frame);

private:
    static inline std::vector<Canvas*> _Enabled;   // enabled canvases, in the order they were enabled
    static inline std::vector<Canvas*> _TopLevel;  // AllCanvases(), rebuilt in place on each call
};

}  // namespace engine
