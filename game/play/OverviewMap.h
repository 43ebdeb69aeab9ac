#pragma once
// The overview map: a small view of the whole first picture in the bottom-right corner of the play
// screen, drawn by a camera of its own (so what the pictures show, found marks and hint glows included,
// shows on the map too), with a frame around the part the pictures show now. A tap or a drag on the map
// moves both pictures' cameras there. The comfort setting "overview map" hides it.
//
// Map coordinates: a fraction of the map's rectangle from its bottom-left corner (0..1 each way); the
// picture's local coordinates have the picture centred on the origin, in its world units.

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class LevelPlay;

class OverviewMap : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler {
public:
    static constexpr float Width = 330.f;     // layout units (1080 high); the height follows the picture
    static constexpr float FrameLine = 4.f;   // the view frame's line width, layout units
    static constexpr float BorderLine = 6.f;  // the map's own border

    engine::WeakRef<LevelPlay> Play;

    /// Makes `object` (an element of the play screen's HUD, placed by it) the map of `play`'s pictures;
    /// it shows once play starts.
    static OverviewMap* Build(engine::GameObject* object, LevelPlay& play);

    /// A picture point to map coordinates, and back; `picture` is the picture's width and height.
    static engine::Vector2 PictureToMap(engine::Vector2 point, engine::Vector2 picture);
    static engine::Vector2 MapToPicture(engine::Vector2 map, engine::Vector2 picture);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Keeps the map's camera on the map's rectangle and the frame on the view.
    void LateUpdate() override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    /// The map's camera (tests), or null before play starts.
    engine::Camera* MapCamera() const { return _Camera.Get(); }
    /// The picture's size in its world units, known once play starts.
    engine::Vector2 PictureSize() const { return _Picture; }

private:
    void OnPlayStarted();
    void OnSettingsChanged();
    void MoveTo(engine::Vector2 screen);
    bool Ready() const;
    engine::Rect ScreenRect() const;

    engine::WeakRef<engine::Camera> _Camera;
    engine::WeakRef<engine::RectTransform> _Frame[4];   // the view frame: bottom, top, left, right
    engine::WeakRef<engine::RectTransform> _Border[4];  // the map's border, outside it
    engine::Vector2 _Picture;
    bool _Subscribed = false;
};

}  // namespace game
