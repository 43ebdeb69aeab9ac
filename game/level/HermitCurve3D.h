#pragma once
// A cubic Hermite segment in space: from V0 to V1, leaving along T0 and arriving along T1.

#include "engine/core/Math.h"

namespace game {

class HermitCurve3D {
public:
    engine::Vector3 V0;
    engine::Vector3 V1;
    engine::Vector3 T0;
    engine::Vector3 T1;

    HermitCurve3D() = default;
    HermitCurve3D(engine::Vector3 v0, engine::Vector3 v1, engine::Vector3 t0, engine::Vector3 t1)
        : V0(v0), V1(v1), T0(t0), T1(t1) {}

    /// The point at t with the four Hermite basis weights (0 gives V0, 1 gives V1).
    engine::Vector3 Evaluate(float t) const;
};

}  // namespace game
