// The hub's own rules: the order of the fan-out, how an argument list becomes parameters, receivers
// that are not ready, the test segment, the retention windows, the level and ad-count milestones, the
// value forms, and the managers' life across scene switches.

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/scene/Objects.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"
#include "tests/game/services/AnalyticsFixture.h"

using namespace analytics_test;
using engine::AnalyticsParameters;
using game::AnalyticsManager;
using game::CustomAnalytics;
using game::Profile;
using Trail_t = std::vector<std::string>;

namespace {

class AnalyticsManagerTest : public AnalyticsFixture {
protected:
    // Gives event names in recorded order, leaving out buffer sends and user-profile updates,
    // which are calls to a receiver but not events. Comparing the resulting lists therefore checks
    // both the order and the absence of extra events.
    std::vector<std::string> EventNames(Receiver r) {
        std::vector<std::string> names;
        for (const auto& c : Calls(r).calls)
            if (c.operation != "SendEventsBuffer" && c.operation != "ReportUserProfile")
                names.push_back(c.name);
        return names;
    }
};

}  // namespace

// The whole trail is compared, so an extra call or a changed order fails. App metrics takes two
// calls for one event: the report, then a buffer send whose name is empty, hence the entry ending
// in a colon. The attribution receiver gets nothing from a plain event.
TEST_F(AnalyticsManagerTest, AnEventGoesToSocialEngineAppMetricsThenTheAnalyticsSdk) {
    CustomAnalytics::Log("share_dialogue");
    EXPECT_EQ(Trail(), (Trail_t{"social:LogAppEvent:share_dialogue", "engine:CustomEvent:share_dialogue",
                                "app_metrics:ReportEvent:share_dialogue",
                                "app_metrics:SendEventsBuffer:", "analytics:LogEvent:share_dialogue"}));
}

TEST_F(AnalyticsManagerTest, AnArgumentListBecomesNamedParametersWithTheCommonOnes) {
    Profile::Data().Level = 7;
    struct Case {
        std::vector<std::string_view> arguments;
        AnalyticsParameters expected;
    };
    const Case cases[] = {
        {{}, {"level", "7", "all_levels_completed", "False"}},
        // A name without a value gets the empty text.
        {{"lvl", "3", "source"}, {"lvl", "3", "source", "", "level", "7", "all_levels_completed", "False"}},
        // The event's own "level" gives way to the profile's.
        {{"level", "99", "lvl", "1"}, {"level", "7", "lvl", "1", "all_levels_completed", "False"}},
        // A repeated name keeps its first place and its last value.
        {{"a", "1", "b", "2", "a", "3"}, {"a", "3", "b", "2", "level", "7", "all_levels_completed", "False"}},
    };
    for (const auto& c : cases) EXPECT_TRUE(AnalyticsManager::CommonParameters(c.arguments) == c.expected);
    // The flag turns to "True" once the profile's level equals the number of levels; at level 7
    // above it was "False", since the list holds at least 20.
    Profile::Data().Level = static_cast<int>(game::DataBase::MetagameConfig().Levels.size());
    EXPECT_EQ(AnalyticsManager::CommonParameters({}).Text("all_levels_completed"), "True");
}

TEST_F(AnalyticsManagerTest, AnEventCarriesTheLevelAndTheReceiversOfItsCall) {
    // Hold the analytics worker, so the game moves on before the first event is sent.
    static std::atomic<bool> held{false}, release{false};
    // Statics keep their values if the test is repeated in one process, so both flags are cleared
    // first. Static storage also lets the captureless lambda below use them.
    held = release = false;
    engine::AnalyticsQueue::Push(
        [](const engine::AnalyticsQueue::Record&) {
            held = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [](engine::AnalyticsQueue::Record&) {});
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // From here the worker is known to be inside the blocking record, so both events wait in the
    // queue while the level and the live managers change.
    Profile::Data().Level = 3;
    CustomAnalytics::Log("like", "fake_like", "1");
    Profile::Data().Level = static_cast<int>(game::DataBase::MetagameConfig().Levels.size());
    engine::Destroy(services->GetComponent<game::FacebookManager>());
    harness.Step();
    CustomAnalytics::Log("like", "fake_like", "2");
    // The worker must be let go before Calls, which flushes the queue and would otherwise wait for
    // a record that never finishes.
    release = true;

    const auto sent = Calls(Receiver::Engine).Calls("CustomEvent");
    ASSERT_EQ(sent.size(), 2u);
    // Level 3 is expected although the profile had moved to the last level before the worker could
    // send this event: the parameters belong to the moment of the Log call, not of the sending.
    EXPECT_TRUE(sent[0].parameters ==
                AnalyticsParameters({"fake_like", "1", "level", "3", "all_levels_completed", "False"}));
    EXPECT_EQ(sent[1].parameters.Text("level"), std::to_string(Profile::Data().Level));
    EXPECT_EQ(sent[1].parameters.Text("all_levels_completed"), "True");
    // The social manager was live for the first event only.
    const auto social = Calls(Receiver::Social).Calls("LogAppEvent");
    // One entry, carrying the value "1", shows that the set of receivers is also fixed at the
    // call. The first event still reaches the social SDK after its manager is destroyed, and the
    // second does not.
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0].parameters.Text("fake_like"), "1");
}

// Goes through three states: SDKs not ready yet, a dependency check that failed, and no profile. A
// missed event is dropped for that receiver alone in the first state, while the engine and app
// metrics still get theirs.
TEST_F(AnalyticsManagerTest, ReceiversThatAreNotReadyMissTheEvent) {
    // The social SDK before its initialisation and the analytics SDK before its check.
    social->initialized = false;
    game::FirebaseManager::Reset();
    CustomAnalytics::Log("like", "fake_like", "2000");
    EXPECT_EQ(Trail(), (Trail_t{"engine:CustomEvent:like", "app_metrics:ReportEvent:like",
                                "app_metrics:SendEventsBuffer:"}));
    // A failed check leaves the analytics SDK off for the run.
    ClearCalls();
    game::FirebaseManager::CheckDependencies();
    analytics->CompleteCheck(engine::DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(harness.log().ContainsFragment(engine::LogLevel::Error, "UnavailableMissing"));
    CustomAnalytics::Log("like", "fake_like", "2000");
    // A count of 1 is a click milestone that would normally send "ad_click_1", so silence here
    // shows that events sent directly to the analytics SDK are held back too, not only those
    // fanned out by the hub.
    game::FirebaseManager::LogRewardedClicked(1);
    EXPECT_TRUE(Calls(Receiver::Analytics).calls.empty());
    // Before the profile exists nothing goes anywhere.
    ClearCalls();
    Profile::Release();
    CustomAnalytics::Log("start_session");
    EXPECT_TRUE(Trail().empty());
}

// The first two thirds include their upper bound. The float nearest to one third, 0.33333334, is
// still "A" and the next float up, 0.33333337, is "B"; the same happens around two thirds between
// "B" and "C". The second half checks that the segment is written to the stored profile and that a
// repeated call reports nothing.
TEST_F(AnalyticsManagerTest, TheSegmentIsDrawnOncePerInstallation) {
    struct Case {
        float draw;
        const char* segment;
    };
    for (auto c : {Case{0.f, "A"}, Case{0.33333334f, "A"}, Case{0.33333337f, "B"}, Case{0.6666667f, "B"},
                   Case{0.66666675f, "C"}, Case{1.f, "C"}})
        EXPECT_STREQ(AnalyticsManager::SegmentFor(c.draw), c.segment) << c.draw;

    AnalyticsManager::Instance->LogTestSegmentEvent();
    // Asserted rather than expected, because the next check dereferences the segment.
    ASSERT_TRUE(Profile::Data().Segment.has_value());
    EXPECT_NE(Profile::StoredText().find("<Segment>" + *Profile::Data().Segment + "</Segment>"),
              std::string::npos);
    ClearCalls();
    AnalyticsManager::Instance->LogTestSegmentEvent();
    EXPECT_TRUE(Trail().empty());
}

// Times count from the first launch, and both ends of a window are excluded: 43200 s (half a day)
// gives nothing and 43201 s gives day 1, while day 5 is over at exactly 518400 s (six days) and
// day 30 at 2678400 s (31 days). The last reported day is stored, which is what stops a second
// report inside the same window.
TEST_F(AnalyticsManagerTest, ARetentionDayIsReportedInsideItsWindowOnce) {
    struct Case {
        double t;
        int lastDay;
        const char* event;  // null: none
        int storedDay;
    };
    const Case cases[] = {
        {43200, 0, nullptr, 0},  // the bounds are outside the window
        {43201, 0, "retention_1", 1},
        {172799, 1, nullptr, 1},  // day 1 only once
        {400000, 1, "retention_5", 5},
        {388800 + 4 * 3600, 0, "retention_5", 5},  // 4.5 days without a start in between: day 5, never day 1
        {518400, 1, nullptr, 1},
        {600000, 5, "retention_7", 7},
        {600000, 7, nullptr, 7},
        {2600000, 1, "retention_30", 30},
        {2678400, 7, nullptr, 7},
    };
    for (const auto& c : cases) {
        ClearCalls();
        SetGlobalTime(c.t);
        // Each case sets its own last day, so the cases do not build on one another. Where no
        // event is due, the stored day must stay as it was set here.
        Profile::Data().LastRetentionDay = c.lastDay;
        game::FirebaseManager::LogRetention();
        const auto names = EventNames(Receiver::Analytics);
        EXPECT_EQ(names, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{}) << c.t;
        EXPECT_EQ(Profile::Data().LastRetentionDay, c.storedDay) << c.t;
    }
}

// Level changes are made through the profile, and each receiver is checked for its own list in
// order. Level 10 is the fullest case: social gets the achieved-level event, "complete_level_10"
// and "level"; the analytics SDK gets "complete_level_10", "level_10_completed" and "level";
// attribution gets "af_complete_level_10". Level 50 has an event of its own in the analytics SDK
// but is no milestone for the others.
TEST_F(AnalyticsManagerTest, LevelMilestonesGoToTheirReceivers) {
    struct Case {
        int level;
        double t;                               // seconds since the first launch
        std::vector<std::string> analyticsOwn;  // the analytics SDK's own events
        bool milestone;                         // complete_level_N and af_complete_level_N
    };
    const Case cases[] = {
        {1, 1000, {"level_1_completed"}, false},
        {4, 1000, {}, false},
        {40, 1000, {}, true},
        {50, 1000, {"level_50_completed"}, false},
        {10, 1000, {"level_10_completed"}, true},
        {12, 3600, {"first_day_start_level_12"}, false},
        {12, 25 * 3600, {}, false},  // a day after the first launch
        {39, 86399, {"first_day_start_level_39"}, false},
    };
    for (const auto& c : cases) {
        ClearCalls();
        // The time decides the first-day events: level 39 still has one at 86399 s, a second short
        // of a full day, while level 12 has none at 90000 s (25 hours).
        SetGlobalTime(c.t);
        Profile::ChangeLevel(c.level);
        const std::string n = std::to_string(c.level);
        std::vector<std::string> expected{engine::SocialSdk::EventAchievedLevel};
        if (c.milestone) expected.push_back("complete_level_" + n);
        expected.push_back("level");
        EXPECT_EQ(EventNames(Receiver::Social), expected) << c.level;
        auto analyticsNames = EventNames(Receiver::Analytics);
        std::vector<std::string> analyticsExpected;
        if (c.milestone) analyticsExpected.push_back("complete_level_" + n);
        // The analytics SDK's own events come between the milestone and the closing "level" event.
        analyticsExpected.insert(analyticsExpected.end(), c.analyticsOwn.begin(), c.analyticsOwn.end());
        analyticsExpected.push_back("level");
        EXPECT_EQ(analyticsNames, analyticsExpected) << c.level;
        EXPECT_EQ(EventNames(Receiver::Attribution), c.milestone
                                                         ? std::vector<std::string>{"af_complete_level_" + n}
                                                         : std::vector<std::string>{})
            << c.level;
    }
}

// The two counters have different milestones, and every count from 0 to 25 is tried so that the
// gaps are checked too. At 5 both report, "rewarded_5_completed" before "ad_click_5" because
// watched is called first; at 20 only the rewarded one does, and at 0 neither.
TEST_F(AnalyticsManagerTest, AdCountersReportOnlyTheirMilestones) {
    for (int count = 0; count <= 25; ++count) {
        ClearCalls();
        game::FirebaseManager::LogRewardedWatched(count);
        game::FirebaseManager::LogRewardedClicked(count);
        std::vector<std::string> expected;
        if (count == 1 || count == 5 || count == 20)
            expected.push_back("rewarded_" + std::to_string(count) + "_completed");
        if (count == 1 || count == 2 || count == 3 || count == 5 || count == 10)
            expected.push_back("ad_click_" + std::to_string(count));
        EXPECT_EQ(EventNames(Receiver::Analytics), expected) << count;
    }
}

// Whole seconds round halves to the even neighbour: 42.5 gives "42", 43.5 gives "44" and 0.5 gives
// "0". Minutes always show two decimals, so 96 s is "1.60", and 43.5 s, which is 0.725 minutes, is
// expected as "0.72".
TEST_F(AnalyticsManagerTest, PlayAndSessionTimesHaveTheirTextForms) {
    struct Case {
        float seconds;
        const char* whole;
        const char* minutes;
    };
    for (auto c : {Case{42.5f, "42", "0.71"}, Case{43.5f, "44", "0.72"}, Case{0.5f, "0", "0.01"},
                   Case{96.f, "96", "1.60"}, Case{0.f, "0", "0.00"}, Case{3600.4f, "3600", "60.01"}}) {
        EXPECT_EQ(CustomAnalytics::WholeSeconds(c.seconds), c.whole) << c.seconds;
        EXPECT_EQ(CustomAnalytics::Minutes(c.seconds), c.minutes) << c.seconds;
    }
}

TEST_F(AnalyticsManagerTest, TheManagersOutliveSceneSwitchesAndADestroyedOneHearsNothing) {
    // The level scene replaces the start-up scene; the managers stay and keep reporting.
    harness.BuildScene(
        "Level", [](engine::Scene& s) { s.CreateRoot("Picture"); }, engine::LoadSceneMode::Single);
    harness.Step();
    // The start-up scene must really be gone, otherwise finding the managers alive would prove
    // nothing.
    ASSERT_EQ(engine::SceneManager::GetSceneByName("Loader"), nullptr);
    ASSERT_TRUE(AnalyticsManager::Instance && game::FacebookManager::Instance &&
                game::AppMetricaManager::Instance());
    CustomAnalytics::Log("start_session");
    // Five calls from four receivers, since app metrics records both the report and the buffer
    // send.
    EXPECT_EQ(Trail().size(), 5u);

    // Without its manager the social SDK gets nothing; the others still do.
    ClearCalls();
    engine::Destroy(services->GetComponent<game::FacebookManager>());
    harness.Step();
    CustomAnalytics::Log("start_session");
    // A level change normally sends the social SDK several events, so its empty recorder covers
    // this route as well as the plain event.
    Profile::ChangeLevel(5);
    EXPECT_TRUE(Calls(Receiver::Social).calls.empty());
    EXPECT_FALSE(Calls(Receiver::Engine).calls.empty());

    // Without the hub nothing is reported at all.
    ClearCalls();
    // Destroys the object that carries all the service managers, so the hub and the remaining
    // receivers' managers go together.
    engine::Destroy(services);
    harness.Step();
    EXPECT_FALSE(AnalyticsManager::Instance);
    CustomAnalytics::Log("start_session");
    Profile::ChangeLevel(6);
    // Calls the app metrics manager directly, without the hub, to show that this path is silent as
    // well once its manager is destroyed.
    game::AppMetricaManager::ReportUserProfileUpdate("level", 6.0);
    EXPECT_TRUE(Trail().empty());
}
