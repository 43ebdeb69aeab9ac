#pragma once
// The rectangle of a UI element, placed in its parent's rectangle by anchors and a pivot.
//
// Anchors are fractions of the parent's rectangle (both 0.5: the parent's centre; min 0 and max 1: the
// element stretches with the parent). The pivot is a fraction of the element's own rectangle; the
// anchored position is the pivot's offset from the anchor reference point. The size is the parent's
// size times (anchorMax − anchorMin) plus sizeDelta. The object's Transform holds the local position
// (pivot relative to the parent's pivot) and the local scale; anchoredPosition reads and writes it, and
// the canvas keeps anchored positions when a parent is resized. Under a canvas, world points of UI
// elements (Transform::TransformPoint) are screen pixels.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class RectTransform : public Component {
public:
    RectTransform() = default;

    /// The object's RectTransform, added first when missing (scene builders call this on UI objects,
    /// since graphics add theirs only when awoken).
    static RectTransform* GetOrAdd(GameObject* object);

    Vector2 anchorMin() const { return _AnchorMin; }
    Vector2 anchorMax() const { return _AnchorMax; }
    Vector2 pivot() const { return _Pivot; }
    Vector2 sizeDelta() const { return _SizeDelta; }
    /// Each setter keeps the anchored position.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    /// The element's width and height in its own units.
    Vector2 size() const;
    /// Sets width and height whatever the anchors (adjusts sizeDelta).
    void SetSize(Vector2 size);
    void SetSizeWithCurrentAnchors(bool horizontal, float value);
    /// The element's rectangle in its own coordinates, relative to the pivot.
    Rect rect() const;

    /// The four corners in world space (screen pixels under a canvas): bottom-left, top-left, top-right,
    /// bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    /// A screen point in this element's own coordinates (relative to the pivot).
    Vector2 ScreenToLocalPoint(Vector2 screen) const;
    /// Whether a screen point lies inside the rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;

    /// The parent's RectTransform, or null.
    RectTransform* parentRect() const;
    /// Canvas internal: moves the element with its anchor reference point after a parent resize.
    void FollowParentResize();

private:
    Vector2 AnchorReference() const;
    void StoreReference();
    Vector2 _AnchorMin{0.5f, 0.5f};
    Vector2 _AnchorMax{0.5f, 0.5f};
    Vector2 _Pivot{0.5f, 0.5f};
    Vector2 _SizeDelta{100.f, 100.f};
    Vector2 _LastReference;
    bool _HasReference = false;
};

}  // namespace engine
