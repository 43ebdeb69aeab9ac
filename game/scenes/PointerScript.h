#pragma once
// A recorded list of pointer events played into the engine's input, one frame at a time, so that a
// headless run can tap, drag, pinch and turn the wheel like a player. The text form has one event a
// line:
//
//   <frame> <kind> <pointer> <x> <y> [<notches>]
//   <frame> key <name>
//
// frame: the 0-based frame the event is delivered in (lines in frame order); kind: down, move, up or
// wheel; pointer: -1 for the mouse (left button), 0..31 for fingers; x, y: screen pixels from the
// bottom-left corner; notches (wheel only, the mouse only): wheel movement, positive away from the player.
// A key line presses and releases a key in that frame; name: h (the preview's hint), escape, plus or
// minus (zoom a notch in or out).
// Blank lines and lines starting with '#' are skipped.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace game {

class PointerScript {
public:
    enum class Kind { Down, Move, Up, Wheel, Key };

    /// One line of the script.
    struct Entry {
        long long Frame = 0;       // 0-based frame it is delivered in
        Kind Type = Kind::Move;    // what the pointer does
        int PointerId = -1;        // -1 the mouse, 0.. fingers
        engine::Vector2 Position;  // screen pixels from the bottom-left
        float Notches = 0.f;       // wheel movement, positive away from the player (wheel only)
        engine::KeyCode Key = engine::KeyCode::None;  // the key pressed and released (key only)
    };

    static constexpr int kMaxPointerId = 31;  // highest finger accepted

    /// Parses the text form; none, with the offending line named in `error`, when any line is bad.
    static std::optional<PointerScript> Parse(const std::string& text, const std::string& source,
                                              std::string& error);
    /// Reads and parses a file; none, with the reason in `error`, when it cannot be read or a line is bad.
    static std::optional<PointerScript> Load(const std::string& path, std::string& error);

    /// The events in file order.
    const std::vector<Entry>& Entries() const { return _Entries; }

    /// Starts playing the events into the input from the next frame on (frame 0 is the first frame run
    /// after this call); returns the frame system's token. Install before the scene's event system is
    /// enabled, so that each frame's events are handled in the same frame.
    int Install() const;
    /// Delivers one event to the engine's input.
    static void Deliver(const Entry& entry);

private:
    std::vector<Entry> _Entries;
};

}  // namespace game
