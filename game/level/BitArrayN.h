#pragma once
// A fixed-length bit array packed 32 bits per signed word, least significant bit first; the stored form
// of a group's hit mask. Bit i lives in word i >> 5 at bit i & 31.

#include <cstdint>
#include <vector>

namespace game {

class BitArrayN {
public:
    BitArrayN() = default;
    /// An array of `length` clear bits (a negative length makes an empty array).
    explicit BitArrayN(std::int32_t length);
    /// An array over stored words; the word count is taken as given (the loader checks it).
    BitArrayN(std::int32_t length, std::vector<std::int32_t> words);

    /// Number of words needed for `length` bits: length / 32, plus one for a partial word.
    static std::int32_t WordCount(std::int32_t length) {
        return length <= 0 ? 0 : (length >> 5) + ((length & 31) != 0 ? 1 : 0);
    }

    /// The bit at `index`; an index past the last word reads as clear.
    bool Get(std::int32_t index) const {
        const auto word = static_cast<std::uint32_t>(index) >> 5;
        if (word >= _Data.size()) return false;
        return (static_cast<std::uint32_t>(_Data[word]) >> (static_cast<std::uint32_t>(index) & 31u)) & 1u;
    }
    bool operator[](std::int32_t index) const { return Get(index); }
    /// The bit at `index` without the range test: only for 0 <= index < Length() when Covered().
    bool GetUnchecked(std::int32_t index) const {
        return (static_cast<std::uint32_t>(_Data[static_cast<std::uint32_t>(index) >> 5]) >>
                (static_cast<std::uint32_t>(index) & 31u)) &
               1u;
    }
    /// Whether the stored words hold every one of the Length() bits.
    bool Covered() const { return static_cast<std::size_t>(WordCount(_Length)) <= _Data.size(); }
    /// Sets or clears the bit at `index`; an index past the last word changes nothing.
    void Set(std::int32_t index, bool value);

    /// Number of bits.
    std::int32_t Length() const { return _Length; }
    /// The packed words, as stored.
    const std::vector<std::int32_t>& Data() const { return _Data; }

private:
    std::int32_t _Length = 0;
    std::vector<std::int32_t> _Data;
};

}  // namespace game
