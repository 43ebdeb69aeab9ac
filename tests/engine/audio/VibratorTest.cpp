/*
 * Checks both ends of the replaceable current vibrator: the desktop one, whose calls end up as log
 * lines, and the fake, which keeps its calls for inspection.
 */
#include <gtest/gtest.h>

#include "engine/audio/DesktopVibrator.h"
#include "engine/audio/FakeVibrator.h"
#include "engine/audio/Vibrator.h"
#include "engine/platform/Application.h"
#include "tests/support/Harness.h"

using namespace engine;

TEST(Vibrator, DesktopStandInLogsThePattern) {
    testing_support::Harness h;
    Application::SetHeadless(true);
    // With no vibrator set and the application headless, the calls below must reach the logging
    // one.
    Vibrator::SetCurrent(nullptr);
    Vibrator::Current().OneShot(25, 128);
    Vibrator::Current().Waveform({0, 100, 50, 200}, {}, -1);
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Vibrate 25 ms, amplitude 128"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Vibrate pattern 0 ms, 100 ms, 50 ms, 200 ms, repeat -1"));
    EXPECT_TRUE(Vibrator::Current().HasVibrator());
}

TEST(Vibrator, TestDoubleRecordsCalls) {
    auto fake = std::make_shared<FakeVibrator>();
    Vibrator::SetCurrent(fake);
    Vibrator::Current().OneShot(25, 128);
    Vibrator::Current().Cancel();
    ASSERT_EQ(fake->calls.size(), 2u);
    EXPECT_EQ(fake->calls[0].kind, "OneShot");
    // A one-shot is recorded in the same shape as a waveform: lists of one timing and one
    // amplitude.
    EXPECT_EQ(fake->calls[0].timings, std::vector<std::int64_t>{25});
    EXPECT_EQ(fake->calls[0].amplitudes, std::vector<int>{128});
    EXPECT_EQ(fake->calls[1].kind, "Cancel");
    // The current vibrator outlives the test, so the fake is taken out again.
    Vibrator::SetCurrent(nullptr);
}
