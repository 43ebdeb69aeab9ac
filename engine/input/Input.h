#pragma once
// Device input as the game sees it: mouse, wheel, touches and keys, in screen pixels (origin bottom-left,
// y up). The platform backend feeds it once per device event; tests feed it the same way. The UI event
// system consumes the pointer samples in order, so a fast press-move-release inside one frame is not lost.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    F11,
    F12,
    Left,
    Right,
    Up,
    Down,
    H,
    P,
    Plus,
    Minus,
    Other
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// One pointer event as the device reported it; pointer id -1 is the mouse, 0.. are touches.
struct PointerSample {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    int pointerId = -1;
    int button = 0;  // mouse button: 0 left, 1 right, 2 middle
    Vector2 position;
};

class Input {
public:
    /// The mouse pointer's id in pointer events.
    static constexpr int kMousePointerId = -1;

    /// The mouse position in screen pixels.
    static Vector2 mousePosition() { return _MousePosition; }
    /// Wheel movement this frame (positive: away from the player).
    static Vector2 mouseScrollDelta() { return _Scroll; }
    /// Named axes; "Mouse ScrollWheel" is the vertical wheel movement this frame (0.1 per notch).
    static float GetAxis(const char* name);
    /// True while the button is held / in the frame it went down / in the frame it went up.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// True while the key is held / in the frame it went down / in the frame it went up. The Android back
    /// key reads as Escape.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static int touchCount() { return static_cast<int>(_Touches.size()); }
    static Touch GetTouch(int index);
    /// Whether a second and further finger is delivered (default on); off, only the first finger counts.
    static bool multiTouchEnabled() { return _MultiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { _MultiTouch = enabled; }

    // Fed by the platform backend (and by tests), one call per device event.
    /// Starts a new frame: clears this frame's presses, releases and wheel movement.
    static void BeginFrame();
    static void OnMouseMove(Vector2 position);
    static void OnMouseButton(int button, bool down, Vector2 position);
    static void OnMouseWheel(float notches);
    /// A finger event; `deviceFinger` is the device's finger id, mapped to a small stable pointer id.
    static void OnTouch(std::int64_t deviceFinger, TouchPhase phase, Vector2 position);
    static void OnKey(KeyCode key, bool down);

    /// Hands the pointer samples queued since the last call to the UI event system.
    static std::vector<PointerSample> TakePointerSamples();
    /// The same into `into` (emptied first); its old storage takes the next samples, so a steady
    /// stream of samples allocates nothing.
    static void TakePointerSamples(std::vector<PointerSample>& into);
    /// Back to the state of a fresh start (tests).
    static void Reset();

private:
    struct FingerSlot {
        std::int64_t deviceFinger = 0;
        int pointerId = 0;
    };
    static inline Vector2 _MousePosition;
    static inline Vector2 _Scroll;
    static inline unsigned _MouseHeld = 0, _MouseDown = 0, _MouseUp = 0;
    static inline std::vector<KeyCode> _KeysHeld, _KeysDown, _KeysUp;
    static inline std::vector<Touch> _Touches;
    static inline std::vector<FingerSlot> _Fingers;
    static inline std::vector<PointerSample> _Samples;
    static inline bool _MultiTouch = true;
};

}  // namespace engine
