#pragma once
// The seeded generator that draws a level's differences: Knuth's subtractive method (M = 2^31 - 1),
// so that the same seed always gives the same differences on every platform. Its arithmetic is
// 32-bit signed with wrap-around, exactly as the reference generator computes it.

#include <array>
#include <cstdint>

namespace game {

class SubtractiveRandom {
public:
    /// Seeds the table from |seed| (the smallest integer counts as the largest).
    explicit SubtractiveRandom(std::int32_t seed);
    /// The next raw value, in [0, M).
    std::int32_t Next();
    /// A whole number in [0, n): the next value scaled by n / M in double precision, fraction dropped.
    std::int32_t Draw(std::int32_t n);

    static constexpr std::int32_t M = 2147483647;

private:
    std::array<std::int32_t, 56> _Table{};  // entries 1 ... 55
    int _Inext = 0;
    int _Inextp = 21;
};

}  // namespace game
