#pragma once
// A slider along x: the fill and the knob follow the pointer while it is dragged; the value lies in
// [minValue, maxValue], optionally whole numbers, optionally running right to left.

#include "engine/core/WeakRef.h"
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

class Seekbar : public WidgetControl,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };

    Direction direction = Direction::Horizontal;  // kept for the layout; the bar works along x
    bool inverted = false;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    float value = 0.f;
    Events::ValueEvent valueChangedEvent;
    Events::ValueEvent releasedEvent;

    engine::WeakRef<engine::RectTransform> background;  // child "Background"
    engine::WeakRef<engine::RectTransform> knob;        // child "Knob_shadow"
    engine::WeakRef<engine::Image> Fill;                // child image "Fill"

    void Awake() override { FetchReferences(); }
    void FetchReferences();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override { DragStep(eventData.position); }
    void OnEndDrag(engine::PointerEventData&) override {}

    float Value() const { return value; }
    /// Stores v clamped to the range and redraws the fill and the knob.
    void SetValue(float v);
    float RelativeValue() const { return relativeValue; }
    /// Draws the fill and places the knob for the current value.
    void Apply();
    /// Moves the value to the pointer at `screen`, redraws and reports it.
    void DragStep(engine::Vector2 screen);

private:
    void Store(float v);
    float relativeValue = 0.f;
};

}  // namespace game
