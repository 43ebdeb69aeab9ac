#pragma once
// A cubic Hermite segment in 3D: from V0 to V1, leaving along T0 and arriving along T1.

#include "game/level/HermitCurve.h"

namespace game {

using HermitCurve3D = HermitCurve<engine::Vector3>;

}  // namespace game
