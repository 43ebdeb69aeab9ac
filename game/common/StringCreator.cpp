/*
 * Overwrites a text of fixed size through a moving write position. Integers become digits in a
 * scratch array and then take the same Append as strings, so one place handles the end of the
 * text. stringOutput and charsBuffer have equal lengths, and the size of charsBuffer serves as the
 * upper limit of currentIndex.
 */
#include "game/common/StringCreator.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace game {

// A negative capacity gives an empty text, into which nothing is written.
StringCreator::StringCreator(int capacity)
    : stringOutput(static_cast<std::size_t>(std::max(capacity, 0)), '\0'),
      charsBuffer(static_cast<std::size_t>(std::max(capacity, 0)), '\0') {}

void StringCreator::Clear() {
    std::fill(stringOutput.begin(), stringOutput.end(), '\0');
    currentIndex = 0;
}

StringCreator& StringCreator::Append(std::string_view value) {
    const int n = static_cast<int>(charsBuffer.size());
    // The bound stops before the end, so surplus characters are dropped without ReplaceAt logging
    // an error.
    for (std::size_t i = 0; i < value.size() && currentIndex + static_cast<int>(i) < n; ++i)
        StringExtension::ReplaceAt(stringOutput, currentIndex + static_cast<int>(i), value[i]);
    // With capacity 8 and position 6, "abcd" writes "ab" and leaves the position at 8.
    currentIndex =
        static_cast<int>(std::min<std::int64_t>(currentIndex + static_cast<std::int64_t>(value.size()), n));
    return *this;
}

StringCreator& StringCreator::Append(int value) {
    // Digits are gathered backwards in the scratch buffer; the magnitude is taken as unsigned, so the
    // smallest integer keeps its last digit.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // Eleven places hold the longest case, the sign and ten digits of -2147483648.
    std::size_t start = numberCharsBuffer.size();
    // The body runs at least once, so 0 is written as "0".
    do {
        numberCharsBuffer[--start] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    if (value < 0) numberCharsBuffer[--start] = '-';
    return Append(std::string_view(numberCharsBuffer.data() + start, numberCharsBuffer.size() - start));
}

void StringCreator::AddIndexOffset(int value) {
    // Added in 64 bits so that a large offset can't overflow before the clamp.
    const std::int64_t moved = static_cast<std::int64_t>(currentIndex) + value;
    currentIndex =
        static_cast<int>(std::clamp<std::int64_t>(moved, 0, static_cast<std::int64_t>(charsBuffer.size())));
}

bool StringExtension::ReplaceAt(std::string& str, int index, char character) {
    if (index < 0 || static_cast<std::size_t>(index) >= str.size()) {
        engine::Log::Error("Index out of range <" + std::to_string(index) + "> in a text of " +
                           std::to_string(str.size()) + " characters");
        return false;
    }
    str[static_cast<std::size_t>(index)] = character;
    return true;
}

}  // namespace game
