#pragma once
// A cubic Hermite segment in the plane: from V0 to V1, leaving along T0 and arriving along T1.

#include "engine/core/Math.h"

namespace game {

class HermitCurve2D {
public:
    engine::Vector2 V0;
    engine::Vector2 V1;
    engine::Vector2 T0;
    engine::Vector2 T1;

    HermitCurve2D() = default;
    HermitCurve2D(engine::Vector2 v0, engine::Vector2 v1, engine::Vector2 t0, engine::Vector2 t1)
        : V0(v0), V1(v1), T0(t0), T1(t1) {}

    /// The point at t (0 gives V0, 1 gives V1); z is always 0.
    engine::Vector3 Evaluate(float t) const;
};

}  // namespace game
