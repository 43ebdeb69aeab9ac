#pragma once
// A smooth path through 3D control points (see Spline).

#include "game/level/Spline.h"

namespace game {

using Spline3D = Spline<ControlPoint3D>;

}  // namespace game
