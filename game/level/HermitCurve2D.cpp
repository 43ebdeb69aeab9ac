/*
 * Evaluates the planar curve by lifting it to z = 0 for the 3D one.
 */
#include "game/level/HermitCurve2D.h"

#include "game/level/HermitCurve3D.h"

namespace game {

engine::Vector3 HermitCurve2D::Evaluate(float t) const {
    const HermitCurve3D curve({V0.x, V0.y, 0.f}, {V1.x, V1.y, 0.f}, {T0.x, T0.y, 0.f}, {T1.x, T1.y, 0.f});
    return curve.Evaluate(t);
}

}  // namespace game
