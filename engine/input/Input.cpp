/*
 * Holds the input state in static members that the event handlers write and the queries read.
 * BeginFrame drops the one-frame flags, so it has to run before that frame's events are fed, or
 * the presses they record would be wiped. Held buttons, held keys and finger slots carry over
 * between frames. Pointer events also go, in arrival order, into a sample queue that BeginFrame
 * leaves alone; it grows until TakePointerSamples or Reset empties it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {
bool Contains(const std::vector<KeyCode>& v, KeyCode k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
}  // namespace

float Input::GetAxis(const char* name) {
    if (name && std::strcmp(name, "Mouse ScrollWheel") == 0) return _Scroll.y * 0.1f;
    return 0.f;
}

bool Input::GetMouseButton(int button) {
    // The range test comes first because shifting by a negative count is undefined; buttons
    // outside 0 to 7 read as not pressed.
    return button >= 0 && button < 8 && (_MouseHeld >> button) & 1u;
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 8 && (_MouseDown >> button) & 1u;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 8 && (_MouseUp >> button) & 1u;
}
bool Input::GetKey(KeyCode key) {
    return Contains(_KeysHeld, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Contains(_KeysDown, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Contains(_KeysUp, key);
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= static_cast<int>(_Touches.size())) return {};
    return _Touches[static_cast<std::size_t>(index)];
}

void Input::BeginFrame() {
    _MouseDown = _MouseUp = 0;
    _KeysDown.clear();
    _KeysUp.clear();
    _Scroll = {};
    // Ended and cancelled touches stay listed for the frame in which they finish, so GetTouch can
    // report them; they go when the next frame starts.
    std::erase_if(_Touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : _Touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::OnMouseMove(Vector2 position) {
    _MousePosition = position;
    _Samples.push_back({PointerSample::Kind::Move, kMousePointerId, 0, position});
}

void Input::OnMouseButton(int button, bool down, Vector2 position) {
    _MousePosition = position;
    // A button outside 0 to 7 still updates the position but sets no bit and queues no sample.
    if (button < 0 || button >= 8) return;
    const unsigned bit = 1u << button;
    if (down) {
        _MouseHeld |= bit;
        _MouseDown |= bit;
    } else {
        _MouseHeld &= ~bit;
        _MouseUp |= bit;
    }
    _Samples.push_back(
        {down ? PointerSample::Kind::Down : PointerSample::Kind::Up, kMousePointerId, button, position});
}

void Input::OnMouseWheel(float notches) {
    _Scroll.y += notches;
}

void Input::OnTouch(std::int64_t deviceFinger, TouchPhase phase, Vector2 position) {
    auto slot = std::find_if(_Fingers.begin(), _Fingers.end(),
                             [&](const FingerSlot& f) { return f.deviceFinger == deviceFinger; });
    if (phase == TouchPhase::Began) {
        if (slot != _Fingers.end()) return;  // a repeated press of a finger already down
        if (!_MultiTouch && !_Fingers.empty()) return;
        // The lowest free id is chosen: with ids 0 and 2 in use, the new finger gets 1.
        int id = 0;
        while (std::any_of(_Fingers.begin(), _Fingers.end(),
                           [&](const FingerSlot& f) { return f.pointerId == id; }))
            ++id;
        _Fingers.push_back({deviceFinger, id});
        _Touches.push_back({id, position, {}, TouchPhase::Began});
        _Samples.push_back({PointerSample::Kind::Down, id, 0, position});
        return;
    }
    if (slot == _Fingers.end()) return;  // a finger we do not track (multi-touch off)
    const int id = slot->pointerId;
    auto touch =
        std::find_if(_Touches.begin(), _Touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    if (touch != _Touches.end()) {
        // Several moves in one frame add up: x going from 10 to 14 to 19 gives a delta of 9.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        // A move in the frame of the press leaves the phase at Began, so the press stays visible;
        // an end or cancel does replace it.
        if (touch->phase != TouchPhase::Began || phase != TouchPhase::Moved) touch->phase = phase;
    }
    if (phase == TouchPhase::Moved) {
        _Samples.push_back({PointerSample::Kind::Move, id, 0, position});
    } else {
        _Samples.push_back(
            {phase == TouchPhase::Ended ? PointerSample::Kind::Up : PointerSample::Kind::Cancel, id, 0,
             position});
        _Fingers.erase(slot);
    }
}

void Input::OnKey(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    if (down) {
        // Repeated down events for a held key are ignored, so GetKeyDown reports one press however
        // long it is held.
        if (!Contains(_KeysHeld, key)) {
            _KeysHeld.push_back(key);
            _KeysDown.push_back(key);
        }
    } else {
        std::erase(_KeysHeld, key);
        _KeysUp.push_back(key);
    }
}

std::vector<PointerSample> Input::TakePointerSamples() {
    return std::exchange(_Samples, {});
}

void Input::TakePointerSamples(std::vector<PointerSample>& into) {
    // Clearing before the swap keeps the caller's old samples out of the queue.
    into.clear();
    std::swap(into, _Samples);
}

void Input::Reset() {
    _MousePosition = {};
    _Scroll = {};
    _MouseHeld = _MouseDown = _MouseUp = 0;
    _KeysHeld.clear();
    _KeysDown.clear();
    _KeysUp.clear();
    _Touches.clear();
    _Fingers.clear();
    _Samples.clear();
    _MultiTouch = true;
}

}  // namespace engine
