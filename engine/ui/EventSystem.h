#pragma once
// Turns pointer samples (mouse and touches) into UI events on the topmost hit-testable graphic:
// down, up, click, enter, exit, begin-drag, drag, end-drag. Each event goes to the first object, from the
// hit graphic's object upwards, that has a component implementing the handler.
//
// A press becomes a drag once the pointer has moved `pixelDragThreshold` pixels or more from where it
// went down; a pointer that dragged never clicks. A click needs the release over the same click handler
// as the press; there is no time limit. Each pointer is tracked on its own, so several touches drag and
// click at once. Up comes before end-drag. The mouse is pointer -1 and also gets enter/exit while hovering;
// a touch enters on down and exits on up.
//
// While enabled, the event system processes input in the EarlyUpdate phase of every frame. The raycast
// asks the canvases from the top (they register themselves when enabled) and stops at the first hit; in
// the steady state (pointers already known, moving) handling a sample allocates nothing.
//
// Re-entrancy: a handler may, while its event is being dispatched, disable or destroy the event system,
// disable or destroy its canvas, destroy its own object or any other, and open or close canvases (a
// dialog). Disabling the system (or calling CancelAll) during dispatch only marks the cancel; it is
// carried out once the sample's dispatch has returned, and the frame's remaining samples are dropped.
// Destruction is deferred to the end of the frame by the scene, so the objects a pointer names stay
// valid until then and read as gone afterwards. A handler must not call HandleSample or Process itself;
// such a call is refused with an error.

#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
class Graphic;

class EventSystem : public Component {
public:
    /// The pixel drag threshold starts at 10 × the display scale.
    EventSystem();
    EventSystem(const EventSystem& o);

    /// Distance in pixels a pressed pointer must move before it drags.
    int pixelDragThreshold = 10;

    /// The enabled event system, or null.
    static EventSystem* current();
    /// Becomes the current event system and starts processing input each frame; samples queued while
    /// no system listened are dropped.
    void OnEnable() override;
    /// Stops processing input; pointers being tracked are cancelled (after the dispatch under way, if any).
    void OnDisable() override;

    /// Delivers the input queued since the last call (runs every frame; tests may call it directly).
    void Process();
    /// Delivers one pointer sample.
    void HandleSample(const PointerSample& sample);
    /// Cancels every tracked pointer (up, end-drag and exit are sent; no click); during a dispatch, once
    /// it has returned.
    void CancelAll();

    /// The topmost hit-testable graphic over a screen point across all canvases, or null.
    static Graphic* RaycastTop(Vector2 screen);
    /// Pointers being tracked (pressed ones, and the mouse once it has moved).
    std::size_t TrackedPointerCount() const { return _Pointers.size(); }
    /// Whether a pointer is over a hit-testable graphic.
    bool IsPointerOverGameObject(int pointerId = Input::kMousePointerId) const;

private:
    struct Pointer {
        Vector2 position;
        Vector2 pressPosition;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        int button = 0;
        WeakRef<GameObject> hover;  // object of the graphic under the pointer
        WeakRef<GameObject> press;  // receiver of down/up
        WeakRef<GameObject> click;  // click handler found at press
        WeakRef<GameObject> drag;   // drag handler found at press
    };
    struct Tracked {
        int id = 0;
        Pointer pointer;
    };
    Pointer* Find(int id);
    void Forget(int id);
    void Dispatch(const PointerSample& sample);
    void CancelNow();
    void UpdateHover(int id, Pointer& p, GameObject* now, Vector2 delta);
    PointerEventData MakeData(int id, const Pointer& p, Vector2 delta, GameObject* hovered) const;

    std::vector<Tracked> _Pointers;       // in the order they were first seen
    std::vector<PointerSample> _Samples;  // this frame's samples (storage kept between frames)
    int _Dispatching = 0;                 // > 0 while handlers run
    bool _CancelPending = false;          // a cancel asked for during dispatch
    int _SystemToken = 0;
    static inline WeakRef<EventSystem> _Current;
};

}  // namespace engine
