/*
 * Sends messages through the global log while a faulty sink and two nested captures listen.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, CaptureSeesExactTextsByLevelAndThrowingSinksAreIgnored) {
    engine::LogCapture capture;
    // This sink throws on each message until it is removed, yet the three log calls must return
    // normally and the capture must still receive their texts.
    const int bad = Log::AddSink([](LogLevel, std::string_view) { throw std::runtime_error("sink broke"); });
    Log::Info("plain");
    Log::Warning("12 out of range bee");
    Log::Error("Icon not found <bee>");
    Log::RemoveSink(bad);

    EXPECT_TRUE(capture.Contains(LogLevel::Info, "plain"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "12 out of range bee"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Icon not found <bee>"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "plain"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    {
        engine::LogCapture inner;
        Log::Error("later");
        EXPECT_EQ(inner.Count(LogLevel::Error), 1);
    }
    // The inner capture did not divert "later": the outer one holds both errors, in the order
    // logged.
    EXPECT_EQ(capture.Texts(LogLevel::Error), (std::vector<std::string>{"Icon not found <bee>", "later"}));
}
