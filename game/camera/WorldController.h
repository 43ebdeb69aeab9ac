#pragma once
// The camera controller of one picture. It owns the picture's camera and turns pointer input over the
// picture's screen area into taps (handed to its own picture world), one-finger pans, two-finger pinch
// zoom and, on desktop builds, mouse-wheel zoom around the mouse. It runs the animated zoom-out, zoom-in
// and scroll that hints and tutorials ask for, keeps the optional scroll indicators in step, and raises
// UpdateCameraEvent after every placement so the other picture's controller can follow.
//
// Positions are the camera's local coordinates in world units (the picture is centred on the origin);
// screen positions and deltas are pixels. The camera's size is the half-height of what it shows.
//
// The controller sits on the object of its graphic (Graphics), so the event system hands it the pointer
// events on that graphic; the graphic's hit-test flag is the controller's enabled state.

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Camera;
class GameObject;
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class HogWorld;
class MirrorFlipCamera;

class WorldController : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
public:
    /// One tracked pointer.
    struct PointerData {
        static constexpr int kFreeId = std::numeric_limits<int>::max();

        bool Used = false;         // the slot belongs to a pointer that is down
        int Id = kFreeId;          // the event system's pointer id; kFreeId when free
        bool Drag = false;         // the pointer is dragging
        engine::Vector2 Position;  // pixels, at its last recorded event
        engine::Vector2 Delta;     // the movement reported with that event

        /// Frees the slot; Position and Delta keep their values.
        void Clear() {
            Drag = false;
            Id = kFreeId;
            Used = false;
        }
    };

    static constexpr float ZoomOutTime = 0.5f;  // seconds of every animated zoom and move but ScrollWithTime

    engine::WeakRef<engine::Camera> CameraWorld;  // the picture's orthographic camera
    engine::WeakRef<engine::RectTransform> RT;    // the controller's screen area
    engine::WeakRef<engine::Graphic> Graphics;    // receives the pointer events over RT
    bool canZoom =
        true;  // animated zoom, wheel zoom and the partner's size changes alter the size (pinch always does)
    engine::WeakRef<engine::GameObject> scrollObjectDown;  // horizontal indicator track (optional)
    engine::WeakRef<engine::RectTransform> rtScrollDown;   // its thumb
    engine::WeakRef<engine::GameObject> scrollObjectLeft;  // vertical indicator track (optional)
    engine::WeakRef<engine::RectTransform> rtScrollLeft;   // its thumb
    engine::WeakRef<MirrorFlipCamera> flipCamera;          // mirror component on the camera (optional)
    float backWidth = 0.f;          // the picture's background width in pixels, set by Initialize
    bool fingerDragsCamera = true;  // one finger pans (off in flashlight levels: it moves the light)
    /// Decides whether a tap at a screen position by a pointer may find anything (unset: every tap may);
    /// a tap it refuses is a miss.
    std::function<bool(engine::Vector2 pos, int pointerId)> TapFilter;

    /// Raised after every placement of the camera: its local position and size.
    engine::Event<engine::Vector3, float> UpdateCameraEvent;

    /// Once per level, after the camera viewports are set: sizes the camera to the picture, computes the
    /// zoom range and bounds, and starts disabled. `world` receives the taps; `world2` is not used.
    void Initialize(HogWorld* world, HogWorld* world2);
    /// The camera's viewport or the screen changed shape (a resize, the portrait layout): the bounds
    /// follow; the zoom and the place in the picture stay as far as the new shape allows.
    void Relayout();
    /// Whether pointer events reach the controller (the hit-test flag of Graphics).
    bool Enabled() const;
    /// Switches pointer input on or off (play start, pause, resume).
    void Enabled(bool value);
    /// Follows every camera placement of `controller`.
    void Sync(WorldController* controller);

    /// Animated zoom out to the full picture height, moving sideways toward worldPos (hints, level start).
    void ZoomOut(engine::Vector3 worldPos);
    /// Animated zoom to the limit, centred on worldPos (zoom tutorial).
    void ZoomIn(engine::Vector3 worldPos);
    /// Like ZoomOut, over `zoomOutTime` seconds (scroll tutorial).
    void ScrollWithTime(engine::Vector3 worldPos, float zoomOutTime);
    /// Jumps the camera to the start of the tutorial scroll (the left end at the picture centre).
    void SetTutorialScrollPosition();
    /// Clamps pos to the bounds for the current size and places the camera there (its own z kept); returns
    /// the movement applied.
    engine::Vector2 SetCameraPosition(engine::Vector3 pos);

    /// Full-picture size ÷ current size: 1 zoomed out, 2 at the limit with the shipped rules.
    float Zoom() const;
    /// Whether the size is exactly at the zoom limit.
    bool IsMaxZoom() const;
    /// The size when fully zoomed out.
    float OrthographicSizeMax() const { return _OrthographicSizeMax; }
    /// The size at the zoom limit.
    float OrthographicSizeMin() const { return _OrthographicSizeMin; }
    /// The current size.
    float OrthographicSizeCurrent() const { return _OrthographicSizeCurrent; }

    /// Resolves a tap at a screen position in this controller's own picture; true when an item was picked.
    bool Tap(engine::Vector2 pos) { return Tap(pos, -1); }
    /// The same for a tap by a given pointer (-1 the mouse, 0.. fingers).
    bool Tap(engine::Vector2 pos, int pointerId);

    /// Tween step of the animated size.
    void UpdateZoomOut(float value);
    /// Tween step of the animated position.
    void UpdateCameraPosition(engine::Vector3 worldPos);
    /// The partner camera moved: copies its position exactly and, with canZoom, its size (no event); the
    /// scroll indicators follow.
    void UpdateCameraHandler(engine::Vector3 pos, float orthographicSize);

    /// Every frame: mouse-wheel zoom around the mouse while it is over the picture (desktop builds).
    void Update() override;
    /// How much one wheel notch zooms: the picture's size in view changes by this ratio per notch, so
    /// zooming feels the same near and far. At 1 or below, a notch adds a fixed 10 units instead (about
    /// 2% of the widest view: many notches to get anywhere).
    static inline float wheelZoomRatio = 1.15f;
    /// Desktop keys while the picture takes input: the arrows pan (this many screen heights a second),
    /// + and - zoom a wheel notch around the view's centre. One controller of a level answers them; its
    /// partner follows as it does a drag.
    static constexpr float kKeyPanSpeed = 0.6f;
    /// Paused: every pointer is forgotten, so a finger held through the pause can neither tap nor drag.
    void OnApplicationPause(bool paused) override;

    /// A pointer went down over RT: it takes the first free slot (none free: it is never tracked).
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// A tracked pointer was released: without a drag it pans by its last movement and taps, then frees its
    /// slot.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// A tracked pointer moved past the drag threshold: it starts dragging and pans or pinches.
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    /// A dragging pointer moved: one pointer pans, two pinch.
    void OnDrag(engine::PointerEventData& eventData) override;
    /// A dragging pointer was released: a last pan or pinch step, then its slot is freed.
    void OnEndDrag(engine::PointerEventData& eventData) override;
    /// The mouse came over RT: the wheel zooms this picture.
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    /// The mouse left RT: the wheel no longer zooms this picture.
    void OnPointerExit(engine::PointerEventData& eventData) override;

    /// Whether the mouse wheel zooms on this build (desktop builds; never on phones).
    static bool WheelZoomSupported();
    /// The tracked pointer slots (2 with zoom on, else 1), for diagnostics and tests.
    const std::vector<PointerData>& Pointers() const { return _Pointers; }

private:
    engine::Vector2 DragCamera(engine::Vector2 delta);
    void PerformZoom();
    void Drag(const engine::PointerEventData& eventData, bool drag);
    int GetPointerIndex(int pointerId) const;
    bool IsZoom() const;
    void UpdateCamera();
    void ApplySize(float size);
    void UpdateScrollIndicators(engine::Vector3 placed, float s);
    void MouseWheelZoom();
    void MeasureViewport();
    /// The comfort setting's tap tolerance: picks a difference within `pixels` of a tap that hit none.
    static bool PickNear(HogWorld& world, engine::Vector2 pos, float pixels);
    void KeyboardControls();
    void StartMove(engine::Vector3 target, float targetSize, float duration);

    float HalfWidth(float size) const;
    float BoundX(float size) const;
    float BoundY(float size) const;
    static float ClampToBound(float v, float bound);
    float ClampSize(float size) const;

    bool _Initialized = false;
    std::vector<PointerData> _Pointers;
    float _OrthographicSizeCurrent = 0.f;
    float _OrthographicSizeMax = 0.f;
    float _OrthographicSizeMin = 0.f;
    float _AspectRatio = 1.f;     // screen width ÷ (viewport height × screen height)
    float _LocationAspect = 2.f;  // picture half-width in picture half-heights
    bool _ZoomMode = false;       // a wheel anchor is set
    static inline engine::WeakRef<WorldController> _KeyboardOwner;  // the controller the keys move
    engine::Vector3 _ZoomMousePos;                                  // the wheel anchor on screen
    engine::Vector3 _WorldZoomPos;                                  // the world point under it
    bool _PointerIn = false;                                        // the mouse is over RT
    engine::WeakRef<HogWorld> _HogWorld;                            // receives this controller's taps
};

}  // namespace game
