#pragma once
// A text of fixed length rewritten in place, for labels that change every frame or on every key press
// without allocating: strings and integers are appended at a write position that stays within the
// text; what does not fit is dropped. Places not written hold NUL characters.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StringCreator {
public:
    /// A text of `capacity` NUL characters, written from the start.
    explicit StringCreator(int capacity);

    /// Every character back to NUL; writing starts again at the beginning.
    void Clear();
    /// Writes the characters from the write position on (those past the end are dropped) and moves the
    /// position by the string's length, at most to the end.
    StringCreator& Append(std::string_view value);
    /// Writes the decimal form of `value` ("-" first when negative) the same way.
    StringCreator& Append(int value);
    StringCreator& operator+(std::string_view value) { return Append(value); }
    StringCreator& operator+(const char* value) { return Append(std::string_view(value)); }
    StringCreator& operator+(int value) { return Append(value); }
    /// Moves the write position by `value`, kept within the text.
    void AddIndexOffset(int value);

    /// The whole text, always `capacity` characters long.
    const std::string& ToString() const { return stringOutput; }
    operator const std::string&() const { return stringOutput; }
    int Length() const { return static_cast<int>(stringOutput.size()); }
    int CurrentIndex() const { return currentIndex; }

private:
    std::string stringOutput;
    std::vector<char> charsBuffer;
    std::array<char, 11> numberCharsBuffer{};
    int currentIndex = 0;
};

class StringExtension {
public:
    /// Overwrites one character of `str` in place. An index outside the string is an error: it is
    /// logged, the string is left as it is and the answer is false.
    static bool ReplaceAt(std::string& str, int index, char character);
};

}  // namespace game
