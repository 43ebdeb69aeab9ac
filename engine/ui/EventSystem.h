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
// While enabled, the event system processes input in the EarlyUpdate phase of every frame.

#include <map>
#include <string>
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
    /// Becomes the current event system and starts processing input each frame.
    void OnEnable() override;
    /// Stops processing input; pointers being tracked are cancelled.
    void OnDisable() override;

    /// Delivers the input queued since the last call (runs every frame; tests may call it directly).
    void Process();
    /// Delivers one pointer sample.
    void HandleSample(const PointerSample& sample);
    /// Cancels every tracked pointer (exit and end-drag are sent; no click).
    void CancelAll();

    /// The topmost hit-testable graphic over a screen point across all canvases, or null.
    static Graphic* RaycastTop(Vector2 screen);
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
    void Move(int id, Pointer& p, Vector2 position, bool isMouse);
    void UpdateHover(int id, Pointer& p, GameObject* now, Vector2 delta);
    PointerEventData MakeData(int id, const Pointer& p, Vector2 delta, GameObject* hovered) const;

    std::map<int, Pointer> _Pointers;
    int _SystemToken = 0;
    static inline WeakRef<EventSystem> _Current;
};

}  // namespace engine
