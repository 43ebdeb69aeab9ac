#pragma once
// Five stars filled by a mask: dragging fills them under the pointer, releasing picks the nearest half
// star, and the fill then slides to the picked value.

#include "engine/core/WeakRef.h"
#include "engine/scene/Coroutine.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "game/ui/Events.h"
#include "game/ui/WidgetControl.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class RatingBar : public WidgetControl,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    float value = 0.f;  // stars, 0 ... 5 in halves
    Events::ValueEvent valueChangedEvent;
    engine::WeakRef<engine::RectTransform> rect;  // own rectangle
    engine::WeakRef<engine::Image> mask;          // child image "Mask"

    void Awake() override { FetchReferences(); }
    /// Recolours and slides to a non-zero value.
    void Start() override;
    /// Takes the own rectangle, clip player and the "Mask" child, each only when not set.
    void FetchReferences();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData&) override {}

    float Value() const { return value; }
    /// Stores v rounded to the nearest half star (exact quarters to the even half) and slides to it.
    void SetValue(float v);
    /// Sets the mask's fill (clamped to [0, 1]).
    void Apply(float fillAmount);
    /// The pointer's position across the bar, from its left edge; 0 for a bar without width.
    float Fraction(engine::Vector2 screen) const;

private:
    void Animate();
    engine::Coroutine Snap();
    bool isAnimated = false;
};

}  // namespace game
