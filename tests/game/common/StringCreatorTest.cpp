// The fixed-length text builder: cutting at the end, integers (the smallest one too), the write position.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "game/common/StringCreator.h"

using game::StringCreator;

namespace {

std::string Nul(int n) {
    return std::string(static_cast<std::size_t>(n), '\0');
}

}  // namespace

TEST(StringCreator, DropsWhatDoesNotFitAndKeepsItsLength) {
    StringCreator s(5);
    EXPECT_EQ(s.ToString(), Nul(5));
    s + "abcdefg";
    EXPECT_EQ(s.ToString(), "abcde");
    EXPECT_EQ(s.CurrentIndex(), 5);
    s + "x" + 7;  // nothing more fits
    EXPECT_EQ(s.ToString(), "abcde");
    s.Clear();
    s + 42;
    EXPECT_EQ(s.ToString(), "42" + Nul(3));
    s.AddIndexOffset(-10);
    s + "z";
    EXPECT_EQ(s.ToString(), "z2" + Nul(3));
    s.AddIndexOffset(100);
    EXPECT_EQ(s.CurrentIndex(), 5);
}

TEST(StringCreator, WritesEveryIntegerInDecimal) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {1000, "1000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
        {-1000000000, "-1000000000"},
    };
    for (const auto& c : cases) {
        StringCreator s(14);
        s + "[" + c.value + "]";
        const std::string expected = std::string("[") + c.text + "]";
        EXPECT_EQ(s.ToString(), expected + Nul(14 - static_cast<int>(expected.size()))) << c.value;
    }
    StringCreator cut(3);
    cut + INT_MIN;  // digits past the end are dropped
    EXPECT_EQ(cut.ToString(), "-21");
}

TEST(StringCreator, ReplaceAtOutsideTheStringIsAnErrorThatChangesNothing) {
    engine::LogCapture log;
    std::string text = "abc";
    EXPECT_TRUE(game::StringExtension::ReplaceAt(text, 2, 'z'));
    EXPECT_EQ(text, "abz");
    EXPECT_FALSE(game::StringExtension::ReplaceAt(text, 3, 'q'));
    EXPECT_FALSE(game::StringExtension::ReplaceAt(text, -1, 'q'));
    EXPECT_EQ(text, "abz");
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "Index out of range <3>"));
}
