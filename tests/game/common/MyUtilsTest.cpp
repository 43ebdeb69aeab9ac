// The countdown text, version numbers and the GUID test.

#include <gtest/gtest.h>

#include "game/common/MyUtils.h"

using game::MyUtils;

TEST(MyUtils, TimeToString) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {86400.f, "24h0m"}, {3599.f, "59m59s"}, {3600.f, "1h0m"},  {0.f, "0m0s"},
        {59.9996f, "1m0s"}, {90061.f, "25h1m"}, {7199.f, "1h59m"}, {61.f, "1m1s"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyUtils::TimeToString(c.seconds), c.text) << c.seconds;
}

TEST(MyUtils, VersionToInt) {
    const struct {
        const char* version;
        int value;
    } cases[] = {
        {"1.2.3", 10203}, {"1.10.0", 11000},      {"2.0", 0},
        {"1.2", 0},       {"1.2.3.4", 10203},     {"1.a.3", 0},
        {"", 0},          {" 1 . 2 . 3 ", 10203}, {"+1.-2.3", 9803},
        {"1..3", 0},      {"99999999999.0.0", 0}, {"300000.0.0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MyUtils::VersionToInt(c.version), c.value) << c.version;
}

TEST(MyUtils, IsGuid) {
    const struct {
        const char* id;
        bool guid;
    } cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"0F8FAD5BD9CB469FA16570867728950E", true},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", true},
        {"(0f8fad5b-d9cb-469f-a165-70867728950e)", true},
        {"guest", false},
        {"", false},
        {"00000000-0000-0000-0000-000000000000", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
        {"0f8fad5bd-9cb-469f-a165-70867728950e", false},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MyUtils::IsGuid(c.id), c.guid) << c.id;
}
