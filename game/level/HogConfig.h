#pragma once
// The two sizes of the list of items shown during play; the game configuration record builds on it.

namespace game {

class HogConfig {
public:
    static constexpr int WordCount = 4;  // items listed by name
    static constexpr int IconCount = 6;  // items listed by icon
};

}  // namespace game
