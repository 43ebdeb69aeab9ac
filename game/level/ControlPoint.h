#pragma once
// Control points of the splines: a position with the tangents on its two sides. Smooth is kept with the
// point for the artwork tools; evaluation does not use it.

#include "engine/core/Math.h"

namespace game {

struct ControlPoint2D {
    engine::Vector2 Position;
    engine::Vector2 LeftTangent;
    engine::Vector2 RightTangent;
    bool Smooth = false;
};

struct ControlPoint3D {
    engine::Vector3 Position;
    engine::Vector3 LeftTangent;
    engine::Vector3 RightTangent;
    bool Smooth = false;
};

}  // namespace game
