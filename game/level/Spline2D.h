#pragma once
// A smooth path through 2D control points (see Spline).

#include "game/level/Spline.h"

namespace game {

using Spline2D = Spline<ControlPoint2D>;

}  // namespace game
