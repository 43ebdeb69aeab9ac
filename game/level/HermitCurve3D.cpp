/*
 * Weighs the end points and tangents by the cubic Hermite polynomials.
 */
#include "game/level/HermitCurve3D.h"

namespace game {

engine::Vector3 HermitCurve3D::Evaluate(float t) const {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.f * t3 - 3.f * t2 + 1.f;
    const float h10 = t3 - 2.f * t2 + t;
    const float h01 = 3.f * t2 - 2.f * t3;
    const float h11 = t3 - t2;
    // At t = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    return V0 * h00 + T0 * h10 + V1 * h01 + T1 * h11;
}

}  // namespace game
