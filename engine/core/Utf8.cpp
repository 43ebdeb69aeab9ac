#include "engine/core/Utf8.h"

namespace engine {

std::u32string Utf8::Decode(const std::string& s) {
    // Each maximal part of an ill-formed sequence gives one U+FFFD, and the byte that breaks a sequence
    // starts the next one, so a bad sequence never swallows the character after it. Overlong forms,
    // surrogates and values above U+10FFFF are cut off at their second byte by its allowed range.
    std::u32string out;
    out.reserve(s.size());
    const std::size_t size = s.size();
    std::size_t i = 0;
    while (i < size) {
        const auto c = static_cast<unsigned char>(s[i++]);
        if (c < 0x80) {
            out += static_cast<char32_t>(c);
            continue;
        }
        int need = 0;
        unsigned char lower = 0x80, upper = 0xBF;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            if (c == 0xE0) lower = 0xA0;  // below: overlong
            if (c == 0xED) upper = 0x9F;  // above: surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            if (c == 0xF0) lower = 0x90;  // below: overlong
            if (c == 0xF4) upper = 0x8F;  // above: past U+10FFFF
        } else {
            out += U'\uFFFD';  // a continuation byte on its own, or a lead that is never valid
            continue;
        }
        bool complete = true;
        for (int k = 0; k < need; ++k) {
            const auto cc = i < size ? static_cast<unsigned char>(s[i]) : 0;
            if (i >= size || cc < lower || cc > upper) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
            lower = 0x80;
            upper = 0xBF;
            ++i;
        }
        out += complete ? cp : U'\uFFFD';
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8::Encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

}  // namespace engine
