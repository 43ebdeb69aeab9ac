#pragma once
// UTF-8 text: decoding to code points (bad bytes become U+FFFD) and encoding code points.

#include <string>

namespace engine {

class Utf8 {
public:
    /// The code points of UTF-8 text. Each maximal part of an ill-formed sequence (a stray byte, a
    /// cut-off sequence, an overlong form, an encoded surrogate, a value above U+10FFFF) gives one
    /// U+FFFD, and decoding goes on at the byte that broke it.
    static std::u32string Decode(const std::string& s);
    /// The UTF-8 form of code points.
    static std::string Encode(const std::u32string& text);
    /// Appends one code point in UTF-8.
    static void Append(std::string& out, char32_t c);
};

}  // namespace engine
