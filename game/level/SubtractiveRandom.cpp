/*
 * Produces a repeatable stream of pseudo-random numbers from a seed. The constructor fills and
 * mixes the table; each Next subtracts two entries and stores the result back, so later values
 * depend on how many draws came before.
 */
#include "game/level/SubtractiveRandom.h"

namespace game {

namespace {
// 32-bit signed subtraction with wrap-around.
std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // Negating INT32_MIN would overflow, so M stands in for it.
    const std::int32_t a = seed == INT32_MIN ? M : (seed < 0 ? -seed : seed);
    std::int32_t mj = Sub(161803398, a);
    _Table[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 ... 54 reaches each slot 1 ... 54 once.
        const int k = (21 * i) % 55;
        _Table[k] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Sub(mk, -M);
        mj = _Table[k];
    }
    for (int round = 0; round < 4; ++round) {
        for (int i = 1; i < 56; ++i) {
            _Table[i] = Sub(_Table[i], _Table[1 + (i + 30) % 55]);
            if (_Table[i] < 0) _Table[i] = Sub(_Table[i], -M);
        }
    }
    _Inext = 0;
    _Inextp = 21;
}

std::int32_t SubtractiveRandom::Next() {
    if (++_Inext >= 56) _Inext = 1;
    if (++_Inextp >= 56) _Inextp = 1;
    std::int32_t r = Sub(_Table[_Inext], _Table[_Inextp]);
    // M itself is lowered to M - 1 and negatives gain M: -1 becomes 2147483646.
    if (r == M) --r;
    if (r < 0) r = Sub(r, -M);
    _Table[_Inext] = r;
    return r;
}

std::int32_t SubtractiveRandom::Draw(std::int32_t n) {
    return static_cast<std::int32_t>(static_cast<double>(Next()) * (1.0 / M) * n);
}

}  // namespace game
