// The session timers: the one-second tick, the credit of time spent away (in whole seconds, the clock
// set back, a year or more), the save and session events around a pause.

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/platform/Application.h"
#include "game/flow/HelperManager.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "tests/support/Harness.h"

using game::HelperManager;
using game::Profile;

namespace {

struct Event {
    std::string name;
    std::vector<std::string> parameters;
};

class SessionTimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A present-day date, where stored global times are 32-s steps.
        engine::DateTime::SetSource([this] { return _Now; });
        _Token = game::CustomAnalytics::LogEvent.Add(
            [this](std::string_view name, std::span<const std::string_view> p) {
                _Events.push_back({std::string(name), {p.begin(), p.end()}});
            });
    }
    void TearDown() override {
        game::CustomAnalytics::LogEvent.Remove(_Token);
        Profile::Release();
    }
    HelperManager* Build() {
        HelperManager* helper = nullptr;
        _Harness.BuildScene("Timers", [&](engine::Scene& s) {
            helper = s.CreateRoot("HelperManager")->AddComponent<HelperManager>();
        });
        return helper;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Event& e : _Events) n += e.name == name;
        return n;
    }

    testing_support::Harness _Harness;
    double _Now = engine::DateTime::FromCivil(2026, 12, 23, 17, 3, 11.25);
    std::vector<Event> _Events;
    engine::EventToken _Token;
};

TEST_F(SessionTimersTest, OneTickPerFrameAtMostSoALongFrameIsWorkedOffOverTheNextFrames) {
    HelperManager* helper = Build();
    int ticks = 0;
    helper->TimerTickEvent.Add([&] { ++ticks; });
    _Harness.Step(1, 2.5);
    EXPECT_EQ(ticks, 1);
    _Harness.Step(1, 0.1);
    EXPECT_EQ(ticks, 2);  // 0.6 s left over
    _Harness.Step(1, 0.3);
    EXPECT_EQ(ticks, 2);
    _Harness.Step(1, 0.1);
    EXPECT_EQ(ticks, 3);
    // Without a profile the countdown is left alone; the ticks still come.
    EXPECT_EQ(Profile::Instance(), nullptr);
}

TEST_F(SessionTimersTest, TicksCountTheFreeHintDown) {
    Profile::Initialize();
    Profile::Data().NextFreeHintTimer = 3;
    Profile::Data().FirstOpenShop = true;
    Build();
    _Harness.Step(1, 1.0);
    EXPECT_EQ(Profile::Data().NextFreeHintTimer, 2);
    _Harness.Step(3, 1.0);
    EXPECT_EQ(Profile::Data().NextFreeHintTimer, 0);
    EXPECT_FALSE(Profile::Data().FirstOpenShop);
}

TEST(SessionTimers, CreditedSecondsRoundHalvesToEvenIgnoreAClockSetBackAndStopAtAYear) {
    constexpr long long kYear = HelperManager::MaxCreditedSeconds;
    const struct {
        double away;
        long long credited;
    } cases[] = {{100.0, 100},
                 {99.6, 100},
                 {0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {0.0, 0},
                 {-3600.0, 0},
                 {kYear - 1.0, kYear - 1},
                 {kYear + 0.0, kYear},
                 {400.0 * 86400.0, kYear}};
    const double base = 315'000'000.0;  // a present-day global time
    for (const auto& c : cases)
        EXPECT_EQ(HelperManager::CreditedSeconds(base, base + c.away), c.credited) << "away " << c.away;
}

// The window minimised for 100 s: the session closes and the profile is saved, and coming back credits
// exactly 100 s, although global times are stored in 32-s steps.
TEST_F(SessionTimersTest, APauseOfAHundredSecondsCreditsAHundredSeconds) {
    Profile::Initialize();
    Profile::Data().NextFreeHintTimer = 1000;
    Build();
    _Harness.Step(1, 0.5);
    EXPECT_EQ(Count("start_session"), 1);

    engine::Application::NotifyPause(true);
    EXPECT_EQ(Count("end_session"), 1);
    const float stored = Profile::Data().LastTime;
    EXPECT_EQ(stored, static_cast<float>(_Now - engine::DateTime::FromCivil(2017, 1, 1)));
    EXPECT_NE(Profile::StoredText().find("<NextFreeHintTimer>1000</NextFreeHintTimer>"), std::string::npos);

    _Now += 100.0;
    engine::Application::NotifyPause(false);
    EXPECT_EQ(Profile::Data().NextFreeHintTimer, 900);
    EXPECT_EQ(Count("start_session"), 2);

    // Coming back twice in a row credits nothing more and opens no second session.
    engine::Application::NotifyPause(false);
    _Now += 0.2;
    game::HelperManager::Instance()->UpdateLongTimers();
    EXPECT_EQ(Profile::Data().NextFreeHintTimer, 900);
    EXPECT_EQ(Count("start_session"), 2);
}

TEST_F(SessionTimersTest, EndSessionReportsTheMinutesOfTheSession) {
    Profile::Initialize();
    Build();
    _Now += 96.0;
    engine::Application::NotifyQuit();
    ASSERT_EQ(Count("end_session"), 1);
    EXPECT_EQ(_Events.back().parameters, (std::vector<std::string>{"level_time", "1.60"}));
    EXPECT_FALSE(Profile::StoredText().empty());  // saved at quit
}

TEST_F(SessionTimersTest, TimeAwayBetweenRunsIsCreditedFromTheStoredTime) {
    Profile::Initialize();
    game::ProfileData& data = Profile::Data();
    data.NextFreeHintTimer = 86400;
    const double now = _Now - engine::DateTime::FromCivil(2017, 1, 1);
    struct Case {
        double lastTime;
        int left;
        bool lastTimeMoves;
    };
    // The stored float is within 16 s of the true time; a clock set back or a year away.
    const Case cases[] = {
        {now - 3600.0, 86400 - 3600, true}, {now + 7200.0, 86400, false}, {now - 400.0 * 86400.0, 0, true}};
    HelperManager* helper = Build();
    for (const Case& c : cases) {
        data.NextFreeHintTimer = 86400;
        data.LastTime = static_cast<float>(c.lastTime);
        helper->UpdateLongTimers();
        EXPECT_NEAR(data.NextFreeHintTimer, c.left, 16) << c.lastTime - now;
        EXPECT_EQ(data.LastTime == static_cast<float>(c.lastTime), !c.lastTimeMoves) << c.lastTime - now;
    }
}

}  // namespace
