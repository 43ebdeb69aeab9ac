#pragma once
// The resources Profile::ChangeResourceAmount can change.

namespace game {

enum class DifferenceResourceName { None = -1, Hint = 0, Count = 1 };

}  // namespace game
