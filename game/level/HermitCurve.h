#pragma once
// A cubic Hermite segment from V0 to V1, leaving along T0 and arriving along T1, in the plane
// (engine::Vector2) or in space (engine::Vector3). Evaluate gives a 3D point either way (z = 0 in the
// plane).

#include "engine/core/Math.h"

namespace game {

template <class Vector>
class HermitCurve {
public:
    Vector V0;
    Vector V1;
    Vector T0;
    Vector T1;

    HermitCurve() = default;
    HermitCurve(Vector v0, Vector v1, Vector t0, Vector t1) : V0(v0), V1(v1), T0(t0), T1(t1) {}

    /// The point at t (0 gives V0, 1 gives V1).
    engine::Vector3 Evaluate(float t) const {
        const auto [h00, h10, h01, h11] = engine::Mathf::Hermite(t);
        return Spatial(V0 * h00 + T0 * h10 + V1 * h01 + T1 * h11);
    }

private:
    static engine::Vector3 Spatial(engine::Vector2 v) { return {v.x, v.y, 0.f}; }
    static engine::Vector3 Spatial(engine::Vector3 v) { return v; }
};

}  // namespace game
