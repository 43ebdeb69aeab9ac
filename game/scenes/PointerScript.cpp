/*
 * Turns a text list of timed pointer and key events into input calls. Parse checks every line and
 * stops at the first bad one, so a script that exists has its entries in frame order and within
 * range. Install hands a copy of the entries to a frame-loop system, which counts frames and
 * passes each entry that is due to Deliver. Deliver then feeds it to the engine's input as a key,
 * mouse or touch event.
 */
#include "game/scenes/PointerScript.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/core/TextFile.h"
#include "engine/input/Input.h"
#include "engine/scene/GameLoop.h"

namespace game {

namespace {

constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxNotches = 100.f;

// The whole field has to be used up: "12a" stops at the "a" and fails, as do an empty field and a
// number too large for the type.
bool ParseInt(const std::string& field, long long& out) {
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// from_chars also reads "inf" and "nan", which would slip past or upset the range checks, so only
// finite numbers pass.
bool ParseFloat(const std::string& field, float& out) {
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::optional<PointerScript::Kind> ParseKind(const std::string& field) {
    if (field == "down") return PointerScript::Kind::Down;
    if (field == "move") return PointerScript::Kind::Move;
    if (field == "up") return PointerScript::Kind::Up;
    if (field == "wheel") return PointerScript::Kind::Wheel;
    return std::nullopt;
}

std::optional<engine::KeyCode> ParseKey(const std::string& field) {
    if (field == "h") return engine::KeyCode::H;
    if (field == "escape") return engine::KeyCode::Escape;
    if (field == "plus") return engine::KeyCode::Plus;
    if (field == "minus") return engine::KeyCode::Minus;
    return std::nullopt;
}

}  // namespace

std::optional<PointerScript> PointerScript::Parse(const std::string& text, const std::string& source,
                                                  std::string& error) {
    PointerScript script;
    std::istringstream in(text);
    std::string line;
    long long lineNo = 0;
    long long lastFrame = 0;
    // Fills in the caller's error and returns nullopt, so each check can report and leave in one
    // statement.
    auto fail = [&](const std::string& what) {
        error = source + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Files with Windows line ends leave a carriage return on each line after getline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        // Blank lines and comments are skipped after being counted, so the line number in an error
        // matches the file. The test for an empty list comes first because it guards f[0].
        if (f.empty() || f[0][0] == '#') continue;
        // Key lines have three fields and pointer lines five or six, so the form must be known
        // before the count is checked.
        const bool keyLine = f.size() >= 2 && f[1] == "key";
        if (keyLine && f.size() != 3) return fail("expected <frame> key <name>");
        if (!keyLine && (f.size() < 5 || f.size() > 6))
            return fail("expected <frame> <kind> <pointer> <x> <y> [<notches>], found " +
                        std::to_string(f.size()) + " fields");
        Entry e;
        if (!ParseInt(f[0], e.Frame) || e.Frame < 0 || e.Frame > 1000000000)
            return fail("frame '" + f[0] + "' is not a whole number from 0 to 1000000000");
        // Delivery looks only at the next entry, so one out of order would be held up behind a
        // later frame. Equal frames are allowed and keep their order in the file.
        if (e.Frame < lastFrame)
            return fail("frame " + f[0] + " comes after frame " + std::to_string(lastFrame) +
                        "; lines go in frame order");
        if (keyLine) {
            auto key = ParseKey(f[2]);
            if (!key) return fail("key '" + f[2] + "' is not one of h, escape");
            e.Type = Kind::Key;
            e.Key = *key;
            // Set here as well as at the end of the loop, since the continue skips that one.
            lastFrame = e.Frame;
            script._Entries.push_back(e);
            continue;
        }
        auto kind = ParseKind(f[1]);
        if (!kind) return fail("kind '" + f[1] + "' is not one of down, move, up, wheel, key");
        e.Type = *kind;
        long long id = 0;
        if (!ParseInt(f[2], id) || id < -1 || id > kMaxPointerId)
            return fail("pointer '" + f[2] + "' is not -1 (the mouse) or a finger from 0 to " +
                        std::to_string(kMaxPointerId));
        e.PointerId = static_cast<int>(id);
        if (!ParseFloat(f[3], e.Position.x) || std::fabs(e.Position.x) > kMaxCoordinate)
            return fail("x '" + f[3] + "' is not a number of pixels");
        if (!ParseFloat(f[4], e.Position.y) || std::fabs(e.Position.y) > kMaxCoordinate)
            return fail("y '" + f[4] + "' is not a number of pixels");
        // The sixth field is required for a wheel event and refused for the other pointer kinds.
        if (e.Type == Kind::Wheel) {
            if (e.PointerId != engine::Input::kMousePointerId) return fail("only the mouse (-1) has a wheel");
            if (f.size() != 6) return fail("a wheel event needs the number of notches after x and y");
            if (!ParseFloat(f[5], e.Notches) || std::fabs(e.Notches) > kMaxNotches)
                return fail("notches '" + f[5] + "' is not a number from -100 to 100");
        } else if (f.size() != 5) {
            return fail("only a wheel event has a sixth field");
        }
        lastFrame = e.Frame;
        script._Entries.push_back(e);
    }
    return script;
}

std::optional<PointerScript> PointerScript::Load(const std::string& path, std::string& error) {
    const auto text = engine::TextFile::Read(path, engine::FileKinds::InputScript, error);
    if (!text) {
        // Puts the path in front of the reader's own message, which is already in error.
        error = "the input file <" + path + "> " + error;
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

void PointerScript::Deliver(const Entry& e) {
    using engine::Input;
    using engine::TouchPhase;
    if (e.Type == Kind::Key) {
        // Press and release go in together, so a script cannot hold a key down.
        Input::OnKey(e.Key, true);
        Input::OnKey(e.Key, false);
        return;
    }
    if (e.PointerId == Input::kMousePointerId) {
        switch (e.Type) {
            case Kind::Down:
                Input::OnMouseButton(0, true, e.Position);
                break;
            case Kind::Move:
                Input::OnMouseMove(e.Position);
                break;
            case Kind::Up:
                Input::OnMouseButton(0, false, e.Position);
                break;
            case Kind::Wheel:
                // The pointer is moved first, so the wheel turns at the position on the script's
                // line.
                Input::OnMouseMove(e.Position);
                Input::OnMouseWheel(e.Notches);
                break;
            case Kind::Key:
                break;
        }
        return;
    }
    // What is neither Down nor Up counts as Moved. A wheel entry does not get this far, because
    // Parse accepts it only for the mouse.
    const TouchPhase phase = e.Type == Kind::Down ? TouchPhase::Began
                             : e.Type == Kind::Up ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
    Input::OnTouch(e.PointerId, phase, e.Position);
}

// The system owns its entries and counters through shared pointers, so it keeps working after this
// script object is gone, and each call starts a playback of its own from frame 0. The returned
// token is what removes the system.
int PointerScript::Install() const {
    auto entries = std::make_shared<std::vector<Entry>>(_Entries);
    auto frame = std::make_shared<long long>(0);
    auto next = std::make_shared<std::size_t>(0);
    return engine::GameLoop::AddSystem(engine::FramePhase::EarlyUpdate, [entries, frame, next] {
        while (*next < entries->size() && (*entries)[*next].Frame <= *frame) Deliver((*entries)[(*next)++]);
        // Counted after delivery, so the first run is frame 0. With entries at frames 0, 0 and 3,
        // the first run delivers two, the next two runs none and the fourth the last.
        ++*frame;
    });
}

}  // namespace game
