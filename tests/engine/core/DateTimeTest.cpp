#include <gtest/gtest.h>

#include "engine/core/DateTime.h"

using engine::DateTime;

TEST(DateTime, SecondsSince2017ReadsTheInjectedLocalClock) {
    struct Case {
        int y, mo, d, h, mi;
        double s;
        float expected;
    };
    const Case cases[] = {
        {2017, 1, 1, 0, 0, 10.0, 10.f},
        {2017, 1, 2, 0, 0, 0.0, 86400.f},
        {2016, 12, 31, 23, 59, 0.0, -60.f},
        {2017, 3, 1, 0, 0, 0.0, 59.f * 86400.f},  // across February of a common year
        {2027, 1, 1, 0, 0, 0.0, 315532800.f},     // ten years with two leap days
    };
    for (const auto& c : cases) {
        DateTime::SetSource([&] { return DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s); });
        EXPECT_FLOAT_EQ(DateTime::SecondsSince2017(), c.expected) << c.y << "-" << c.mo << "-" << c.d;
    }
    DateTime::SetSource(nullptr);
    EXPECT_GT(DateTime::SecondsSince2017(), 3e8f);  // the real clock is back
}
