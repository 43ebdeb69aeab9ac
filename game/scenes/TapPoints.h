#pragma once
// Where a difference can be tapped on screen: a point of each picture that reaches the difference's
// group (searched over its hit area, nearest its centre, checked against the topmost group at that
// pixel). The preview logs these points for designers; the autoplay bot taps them.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

class HogWorld;

struct TapPoint {
    engine::Vector2 Screen1, Screen2;         // whole screen pixels, from the bottom-left
    bool Visible1 = false, Visible2 = false;  // inside its picture's camera rectangle
};

/// Whether a screen point lies inside the camera's pixel rectangle.
bool InsideCamera(const engine::Camera& camera, engine::Vector2 screen);

/// A point of each picture that taps the item `key`; none when either picture lacks it, it takes no
/// taps, or no point of its hit area reaches it in both pictures.
std::optional<TapPoint> FindTapPoint(const HogWorld& w1, const engine::Camera& c1, const HogWorld& w2,
                                     const engine::Camera& c2, const std::string& key);

/// The screen point of one picture, inside its camera and accepted by `usable`, that taps the item
/// `key`, nearest the centre of its hit area; none when there is no such point.
std::optional<engine::Vector2> FindTapPointIn(const HogWorld& world, const engine::Camera& camera,
                                              const std::string& key,
                                              const std::function<bool(engine::Vector2)>& usable);

}  // namespace game
