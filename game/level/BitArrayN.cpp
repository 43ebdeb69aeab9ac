/*
 * Sizes the packed words and writes single bits, working on unsigned values so that bit 31 needs
 * no signed shift.
 */
#include "game/level/BitArrayN.h"

#include <utility>

namespace game {

BitArrayN::BitArrayN(std::int32_t length)
    : _Length(length < 0 ? 0 : length), _Data(static_cast<std::size_t>(WordCount(length)), 0) {}

BitArrayN::BitArrayN(std::int32_t length, std::vector<std::int32_t> words)
    : _Length(length < 0 ? 0 : length), _Data(std::move(words)) {}

void BitArrayN::Set(std::int32_t index, bool value) {
    const auto word = static_cast<std::uint32_t>(index) >> 5;
    // Index 37 goes to word 1, bit 5; index -1 becomes word 134217727, far past normal arrays, so
    // this test also rejects negatives.
    if (word >= _Data.size()) return;
    const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(index) & 31u);
    auto w = static_cast<std::uint32_t>(_Data[word]);
    w = value ? (w | bit) : (w & ~bit);
    _Data[word] = static_cast<std::int32_t>(w);
}

}  // namespace game
