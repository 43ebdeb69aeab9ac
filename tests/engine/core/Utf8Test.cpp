// UTF-8 decoding: every ill-formed part becomes one U+FFFD and never takes the next character with it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace {

using engine::Utf8;

// Each case pairs raw bytes with the expected code points. An ill-formed part is the longest start
// of a valid sequence: E2 82 before "A" gives one replacement. E0 80 AF gives three, because E0
// must be followed by A0 to BF, so no byte can join another.
TEST(Utf8, DecodesValidTextAndReplacesEachIllFormedPartOnce) {
    const char32_t R = U'\uFFFD';
    struct Case {
        const char* name;
        std::string in;
        std::u32string out;
    };
    // Literals are split before a letter such as "A" because a hex escape takes in all hex digits
    // that follow it.
    const Case cases[] = {
        {"ascii", "Az", U"Az"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"the highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"a cut-off sequence keeps the next character",
         "\xE2"
         "A",
         {R, U'A'}},
        {"cut off after two of three bytes",
         "\xE2\x82"
         "A",
         {R, U'A'}},
        {"cut off at the end", "A\xF0\x9F\x98", {U'A', R}},
        {"a stray continuation byte",
         "A\x80"
         "B",
         {U'A', R, U'B'}},
        {"two stray continuation bytes", "\x80\xBF", {R, R}},
        {"overlong slash in two bytes", "\xC0\xAF", {R, R}},
        {"overlong slash in three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong slash in four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"an encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"a lead byte that is never valid",
         "\xFF"
         "A\xF5",
         {R, U'A', R}},
        {"a new lead where a continuation belongs", "\xE2\xC3\xA9", {R, U'\u00E9'}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.in), c.out) << c.name;
}

TEST(Utf8, EncodingThenDecodingGivesTheCodePointsBack) {
    // The code points sit at the edges of the encoded lengths: U+0800 and U+FFFF are the first and
    // last of three bytes, U+10000 and U+10FFFF of four.
    const std::u32string text = U"a\u00FF\u0800\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
}

}  // namespace
