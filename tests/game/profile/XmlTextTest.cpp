// Element texts of the stored profile: floats must come out exactly as the .NET XmlSerializer writes
// them (its round-trip form), and the readers accept what it accepts.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "game/profile/XmlText.h"

using game::XmlText;

// Each float in the table is written by FromFloat(), compared with an exact text and read back by
// ToFloat(), which has to return the same value. The later tests cover what the number and boolean
// readers accept or refuse, and how Escape() treats markup and control characters. A reader
// reports refusal as an empty optional, so a valid 0 or false is never mistaken for an error.
TEST(XmlText, FloatsInRoundTripForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {315360000.f, "3.1536E+08"},  // 7 digits read back the same: exponent form
        {315367232.f, "315367232"},   // 7 digits would read back 32 s off: 9-digit form
        {311040000.f, "3.1104E+08"},  // values of the reference document
        {311126400.f, "3.111264E+08"},
        {0.1f, "0.1"},
        {86400.f, "86400"},
        {0.f, "0"},
        {-2.25f, "-2.25"},
        {1234567.f, "1234567"},
        {12345678.f, "12345678"},
        {16777216.f, "16777216"},
        {1.f / 3.f, "0.333333343"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {FLT_MAX, "3.40282347E+38"},
        {FLT_MIN, "1.17549435E-38"},
        {std::numeric_limits<float>::infinity(), "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlText::FromFloat(c.value), c.text) << c.text;
        const auto back = XmlText::ToFloat(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(*back));
        else
            EXPECT_EQ(*back, c.value) << c.text;
    }
}

TEST(XmlText, ReadersAcceptTheSerializerFormsAndRejectTheRest) {
    EXPECT_EQ(XmlText::ToFloat(" 3.1536e+08\n"), 315360000.f);
    EXPECT_EQ(XmlText::ToFloat("+1.5"), 1.5f);
    // Too small a number becomes 0, but one too large, such as 1e50 below, is refused instead of
    // turning into infinity. Infinity and NaN are read only in the spelling of the table above.
    EXPECT_EQ(XmlText::ToFloat("1e-50"), 0.f);
    for (const char* bad : {"", "abc", "1,5", "0x10", "inf", "nan", "1e50", "1.5f"})
        EXPECT_FALSE(XmlText::ToFloat(bad).has_value()) << bad;

    EXPECT_EQ(XmlText::ToInt(" -42 "), -42);
    EXPECT_EQ(XmlText::ToInt("+7"), 7);
    EXPECT_EQ(XmlText::ToInt("2147483647"), 2147483647);
    // 2147483648 is one more than an int can hold; it is refused and does not wrap to a negative
    // number.
    for (const char* bad : {"", "4x", "1.0", "2147483648", "--1", "+-1"})
        EXPECT_FALSE(XmlText::ToInt(bad).has_value()) << bad;

    EXPECT_EQ(XmlText::ToBool(" true "), true);
    EXPECT_EQ(XmlText::ToBool("1"), true);
    EXPECT_EQ(XmlText::ToBool("0"), false);
    for (const char* bad : {"", "True", "yes"}) EXPECT_FALSE(XmlText::ToBool(bad).has_value()) << bad;
}

TEST(XmlText, EscapesMarkupAndDropsCharactersXmlCannotHold) {
    // Quotation marks stay as they are, since the result is used between tags and not inside an
    // attribute.
    EXPECT_EQ(XmlText::Escape("a<b>&c\"'"), "a&lt;b&gt;&amp;c\"'");
    // The length is given as the five characters x, 01, y, return and line feed. The control
    // character is dropped, the return becomes a reference and the line feed stays.
    EXPECT_EQ(XmlText::Escape(std::string("x\x01y\r\n", 5)), "xy&#xD;\n");
}
