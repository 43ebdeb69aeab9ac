#pragma once
// An orthographic camera looking down -z at the xy plane. Its view is `orthographicSize` world units
// from the centre to the top edge; its viewport is a normalised rectangle of the screen (0..1, origin
// bottom-left). A mirrored camera shows its view flipped left to right, and its conversions follow what
// is shown. Cameras draw in `depth` order; each draws the renderers on the layers of its culling mask.
//
// Coordinates: screen points are pixels from the bottom-left; viewport points are 0..1 of the viewport;
// the z of a screen or viewport point is the distance in front of the camera.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    Camera() = default;

    /// Half the view height in world units (default 5).
    float orthographicSize = 5.f;
    /// Normalised viewport rectangle.
    Rect rect{0.f, 0.f, 1.f, 1.f};
    /// Bit n set: renderers on render layer n are drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Lower depth draws first.
    float depth = 0.f;
    /// SolidColor fills the viewport with backgroundColor before drawing (skipped when an opaque picture
    /// covers it).
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.15f, 0.2f, 0.28f, 1.f};
    /// Shows the view mirrored left to right.
    bool mirrorX = false;

    /// The viewport in screen pixels for the current screen size.
    Rect pixelRect() const;
    /// Viewport width ÷ height in pixels.
    float aspect() const;
    /// World extent of the view at the camera's current position.
    Rect worldRect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    /// The camera tagged as the main one (the first enabled camera when none is), or null.
    static Camera* main();
    /// Marks this camera as the main camera.
    void SetAsMain();
    /// Every enabled camera of the active hierarchy, in drawing order (depth, then scene order).
    static std::vector<Camera*> AllCameras();

private:
    static inline WeakRef<Camera> _Main;
};

}  // namespace engine
