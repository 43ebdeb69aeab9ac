#pragma once
// A cubic Hermite segment in 2D: from V0 to V1, leaving along T0 and arriving along T1.

#include "game/level/HermitCurve.h"

namespace game {

using HermitCurve2D = HermitCurve<engine::Vector2>;

}  // namespace game
