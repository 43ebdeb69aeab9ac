#pragma once
// What a pointer event handler is told: which pointer, where it is, how far it moved since its previous
// event, where it went down and whether it is dragging. Screen pixels, origin bottom-left.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    /// -1: the mouse; 0, 1, ...: touches in the order they went down.
    int pointerId = -1;
    /// Mouse button (0 left, 1 right, 2 middle); 0 for touches.
    int button = 0;
    Vector2 position;
    /// Movement since this pointer's previous event.
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    /// The object the event is delivered to (valid during the call only).
    GameObject* target = nullptr;
    /// The topmost hit-testable graphic's object under the pointer (valid during the call only).
    GameObject* hovered = nullptr;
};

}  // namespace engine
