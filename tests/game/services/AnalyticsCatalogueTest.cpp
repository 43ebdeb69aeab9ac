// Every event of the catalogue, raised through the code that raises it (the level flow, the hub and
// its managers, the ad reports) or, for screens still to come, through CustomAnalytics::Log as they
// will call it, reaches exactly the receivers that take it, with the parameter names, order and value
// forms each receiver gets.

#include <functional>
#include <set>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/common/GameOptions.h"
#include "game/flow/GameAPI.h"
#include "game/play/ResultDialog.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/AdsAnalytics.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"
#include "tests/game/services/AnalyticsFixture.h"

using namespace analytics_test;
using engine::AnalyticsParameters;
using game::CustomAnalytics;
using game::Profile;

namespace {

// One call a receiver must have recorded. The test compares name, parameters and value for
// equality, so an empty value is not a wildcard: it is compared as it stands.
struct Expect {
    Receiver receiver;
    std::string operation;
    std::string name;
    AnalyticsParameters parameters;
    std::optional<double> value;
};
using Expects = std::vector<Expect>;

// One case of the catalogue. Both functions are stored and run later, inside the test, because the
// rows themselves are built while GoogleTest registers the suite, before a fixture exists. Work
// that touches the profile or the hub therefore belongs in the lambdas and not in the code that
// builds the row.
struct Row {
    std::string name;
    std::function<void()> raise;
    std::function<Expects()> expected;  // read after the raise
    bool levelChange = false;           // raised by a level change, whose other reports may come too
    std::set<std::string> alsoSent;     // further events the raise sends, checked by their own rows
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Without it a failing case would print the parameter as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The reports every level change may send besides the one a row checks.
bool IsLevelChangeReport(const std::string& name) {
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    // The length check comes before substr because size() - 10 would wrap round for a shorter name
    // and substr would throw. "level_5_completed" passes this last test, "level_started" does not.
    return name == "level" || name == engine::SocialSdk::EventAchievedLevel || starts("complete_level_") ||
           starts("af_complete_level_") || starts("first_day_start_level_") ||
           (starts("level_") && name.size() > 10 && name.substr(name.size() - 10) == "_completed");
}

// The four fan-out receivers, each with the event's own parameters and the two common ones.
Expects FanOut(const std::string& event, std::initializer_list<std::string_view> own,
               const std::string& level = "0", const char* allCompleted = "False") {
    // The common pair is set after the event's own parameters, so it comes last in the expected
    // order. FanOut("level", {}, "3") gives level=3, all_levels_completed=False. The defaults fit
    // a row whose profile still has Level 0.
    AnalyticsParameters p(own);
    p.Set("level", level);
    p.Set("all_levels_completed", allCompleted);
    return {{Receiver::Social, "LogAppEvent", event, p, std::nullopt},
            {Receiver::Engine, "CustomEvent", event, p, std::nullopt},
            {Receiver::AppMetrics, "ReportEvent", event, p, std::nullopt},
            {Receiver::Analytics, "LogEvent", event, p, std::nullopt}};
}

// A single expected call. Left at their defaults, the last two arguments demand a call with no
// parameters and no value.
Expect Only(Receiver r, const std::string& operation, const std::string& name, AnalyticsParameters p = {},
            std::optional<double> value = std::nullopt) {
    return {r, operation, name, std::move(p), value};
}

// Puts the parts one after another. It lets a row add single-receiver calls to a fan-out, or
// combine the fan-outs of two events.
Expects Join(std::initializer_list<Expects> parts) {
    Expects all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Sets the value as a number, where the brace-list parameters are name and text pairs.
// Number("level", 3) is what a profile update carries, while the event of the same name carries
// the text "3".
AnalyticsParameters Number(std::string_view name, double value) {
    AnalyticsParameters p;
    p.Set(name, value);
    return p;
}

// Text for the failure messages. Numbers are printed bare and texts in quotes, so level=3 against
// level="3" shows that only the kind of value differs.
std::string Describe(const AnalyticsParameters& p) {
    std::ostringstream out;
    out << "{";
    for (std::size_t i = 0; i < p.Size(); ++i) {
        auto e = p.At(i);
        out << (i ? ", " : "") << e.name << "=";
        if (e.isNumber)
            out << e.number;
        else
            out << '"' << e.text << '"';
    }
    return out.str() + "}";
}

// Tells events from other calls, such as ReportUserProfile. The search for unexpected calls looks
// at events alone, so a profile update is checked only where a row expects it.
bool IsEvent(const std::string& operation) {
    return operation == "LogEvent" || operation == "ReportEvent" || operation == "LogAppEvent" ||
           operation == "CustomEvent" || operation == "SendEvent";
}

// A level change as the result dialog makes it.
void ReachLevel(int level) {
    // Starting one level below makes the change a single step whatever Level held before:
    // ReachLevel(5) goes from 4 to 5.
    Profile::Data().Level = level - 1;
    Profile::ChangeLevel(level);
}

// The number of levels in the shipped level list.
int Shipped() {
    // Called only from inside the rows' functions, so the level list is read when a row runs and
    // not while the catalogue is being built.
    return static_cast<int>(game::DataBase::MetagameConfig().Levels.size());
}

// A level opened by the level launch, as start-up or a won level opens the next one.
void OpenLevelAfter(int completed) {
    // Level has to be set first, since IsAllLevelCompleted() is asked below and its answer goes
    // into the pick. With 0 completed the launch opens level index 0, reported as lvl "1"; with
    // the whole list completed it replays a random level.
    Profile::Data().Level = completed;
    const int count = static_cast<int>(game::DataBase::MetagameConfig().Levels.size());
    game::GameOptions::SetupLevel(
        game::GameAPI::PickLevel(completed, count, Profile::IsAllLevelCompleted(), -1));
}

// A won level's result dialog opening, with a level launch beside it.
void CompleteLevel(int index) {
    // The index of the level being won equals the number of levels completed before it, so the
    // same number serves the profile and the options. CompleteLevel(0) starts from Level 0, and
    // its row expects the report to carry level "1" already: the win is recorded before it is
    // reported.
    Profile::Data().Level = index;
    game::GameOptions::Set(index, {}, "park");
    game::ResultDialog* result = nullptr;
    // The launch component shares the root with the dialog, so opening the result can also start
    // the next level. That is why the rows using this helper list the started events in alsoSent.
    engine::SceneManager::BuildSceneImmediate("Complete", [&](engine::Scene& s) {
        engine::GameObject* root = s.CreateRoot("ResultDialog");
        root->AddComponent<game::GameAPI>();
        result = root->AddComponent<game::ResultDialog>();
    });
    // Set before Show, so that the dialog has the number of levels when it opens and reports.
    result->LevelCount = Shipped();
    result->Show();
}

// A fixed generator state shared by the raise and the expectation. Both start from it and take a
// draw, so the expected segment can be worked out without writing its name here.
const engine::Random::State kSegmentDraw{{11u, 22u, 33u, 44u}};
std::string SegmentOfTheDraw() {
    // The generator's state is put back afterwards, so working out the expectation does not shift
    // later draws.
    const auto saved = engine::Random::GetState();
    engine::Random::SetState(kSegmentDraw);
    const std::string segment = game::AnalyticsManager::SegmentFor(engine::Random::Value());
    engine::Random::SetState(saved);
    return segment;
}

// Builds the rows without raising anything. The stored lambdas outlive this call and the loops in
// it, so they capture level, n, event and result by value; a reference would dangle by the time
// the test runs. Each row's name must be unique, because it becomes the test's name.
std::vector<Row> Catalogue() {
    using R = Receiver;
    std::vector<Row> rows;
    auto add = [&](std::string name, std::function<void()> raise, std::function<Expects()> expected,
                   bool levelChange = false, std::set<std::string> alsoSent = {}) {
        rows.push_back(
            {std::move(name), std::move(raise), std::move(expected), levelChange, std::move(alsoSent)});
    };
    // Looks the hub up at the moment of the raise. Capturing the pointer here would fix it before
    // the fixture has set anything up.
    auto hub = [] { return game::AnalyticsManager::Instance.Get(); };

    add(
        "game_start", [hub] { hub()->LogGameStartEvent(); }, [] { return FanOut("game_start", {}); });
    add(
        "user_property",
        [hub] {
            // The state is set immediately before the event, so that the draw made for it starts
            // from the known point.
            engine::Random::SetState(kSegmentDraw);
            hub()->LogTestSegmentEvent();
        },
        [] {
            const std::string s = SegmentOfTheDraw();
            return Join({FanOut("user_property", {"segment", s}),
                         {Only(R::AppMetrics, "ReportUserProfile", "segment", {"segment", s})}});
        });
    add(
        "first_start",
        [] {
            // Two separate reports: the event goes to the four fan-out receivers, the region only
            // to the user profile of one of them.
            CustomAnalytics::Log("first_start", "user_locale", "Russian");
            game::AppMetricaManager::ReportUserProfileUpdate("region", "Russian");
        },
        [] {
            return Join({FanOut("first_start", {"user_locale", "Russian"}),
                         {Only(R::AppMetrics, "ReportUserProfile", "region", {"region", "Russian"})}});
        });
    add(
        "start_session", [] { CustomAnalytics::Log("start_session"); },
        [] { return FanOut("start_session", {}); });
    // 96 seconds are 96 / 60 = 1.6 minutes, sent as text with two decimals, "1.60".
    add(
        "end_session",
        [] { CustomAnalytics::Log("end_session", "level_time", CustomAnalytics::Minutes(96.f)); },
        [] {
            return FanOut("end_session", {"level_time", "1.60"});
        });
    add(
        "level_started", [] { OpenLevelAfter(0); },
        [] {
            return FanOut("level_started", {"lvl", "1", "location_game_type", "Differences"});
        });
    add(
        "random_started", [] { OpenLevelAfter(Shipped()); },
        [] {
            // The replayed level is random, so its index is read back after the raise. The index
            // counts from 0 and lvl from 1, hence the + 1. The level parameter is the number
            // completed, not the level being played, and a replay is reported under both event
            // names.
            const std::string lvl = std::to_string(game::GameOptions::LevelIndex() + 1);
            const std::string all = std::to_string(Shipped());
            return Join(
                {FanOut("level_started", {"lvl", lvl, "location_game_type", "Differences"}, all, "True"),
                 FanOut("random_started", {"lvl", lvl, "location_game_type", "Differences"}, all, "True")});
        });
    add(
        "level_completed", [] { CompleteLevel(0); },
        [] {
            return FanOut("level_completed", {"lvl", "1", "level_time", "0"}, "1");
        },
        true, {"level_started"});
    // Winning the last level brings Level up to the size of the list. With 30 levels, index 29
    // would give lvl "30", level "30" and all_levels_completed "True", and the completion is
    // reported under the random name as well.
    add(
        "random_completed", [] { CompleteLevel(Shipped() - 1); },
        [] {
            const std::string all = std::to_string(Shipped());
            return Join({FanOut("level_completed", {"lvl", all, "level_time", "0"}, all, "True"),
                         FanOut("random_completed", {"lvl", all, "level_time", "0"}, all, "True")});
        },
        true, {"level_started", "random_started"});
    for (int level : {5, 10, 20, 40, 60, 70}) {
        const std::string n = std::to_string(level);
        add(
            "complete_level_" + n, [level] { ReachLevel(level); },
            [n, level] {
                // The flag is worked out from the list instead of written down, because whether 60
                // or 70 completes the game depends on how many levels it has. The attribution
                // receiver gets its own prefixed name and the level as its one parameter.
                return Join({FanOut("complete_level_" + n, {}, n, level >= Shipped() ? "True" : "False"),
                             {Only(R::Attribution, "SendEvent", "af_complete_level_" + n, {"level", n})}});
            },
            true);
    }
    // Level 3 is in none of the milestone lists used by the other rows, so this row shows the
    // reports of an ordinary level change. The number reaches the receivers in three forms: as a
    // common text parameter, under the social SDK's own event name, and as a numeric profile
    // value.
    add(
        "level", [] { ReachLevel(3); },
        [] {
            return Join({FanOut("level", {}, "3"),
                         {Only(R::Social, "LogAppEvent", engine::SocialSdk::EventAchievedLevel,
                               {engine::SocialSdk::ParameterLevel, "3"}),
                          Only(R::AppMetrics, "ReportUserProfile", "level", Number("level", 3))}});
        },
        true);
    add(
        "hint_used",
        [] {
            // 42.5 becomes "42" here, while 43.5 becomes "44" in the hint_ad row. Together they
            // pin rounding of halves to the even number; rounding halves up would give "43" here.
            CustomAnalytics::Log("hint_used", {"level_time", CustomAnalytics::WholeSeconds(42.5f),
                                               "clue_number", "3", "source", "paid"});
        },
        [] {
            return FanOut("hint_used", {"level_time", "42", "clue_number", "3", "source", "paid"});
        });
    add(
        "hint_ad",
        [] {
            CustomAnalytics::Log("hint_ad", {"level_time", CustomAnalytics::WholeSeconds(43.5f),
                                             "clue_number", "1", "source", "hint_button"});
        },
        [] {
            return FanOut("hint_ad", {"level_time", "44", "clue_number", "1", "source", "hint_button"});
        });
    for (const char* event : {"hint_shop_ad", "free_hint_by_timer"}) {
        add(
            event,
            [event] {
                CustomAnalytics::Log(event, {"level_time", CustomAnalytics::WholeSeconds(7.2f), "clue_number",
                                             "5", "source", "hint_shop"});
            },
            [event] {
                return FanOut(event, {"level_time", "7", "clue_number", "5", "source", "hint_shop"});
            });
    }
    add(
        "share_dialogue", [] { CustomAnalytics::Log("share_dialogue"); },
        [] { return FanOut("share_dialogue", {}); });
    for (const char* result : {"invite", "close"})
        add(
            std::string("show_invite_dialogue_") + result,
            [result] { CustomAnalytics::Log("show_invite_dialogue", "result", result); },
            [result] {
                return FanOut("show_invite_dialogue", {"result", result});
            });
    for (const char* result : {"rate", "close"})
        add(
            std::string("show_rate_dialogue_") + result,
            [result] { CustomAnalytics::Log("show_rate_dialogue", "result", result); },
            [result] {
                return FanOut("show_rate_dialogue", {"result", result});
            });
    add(
        "like", [] { CustomAnalytics::Log("like", "fake_like", "23999"); },
        [] {
            return FanOut("like", {"fake_like", "23999"});
        });
    // The same event appears with different results, so the row's name joins the two to stay
    // unique.
    for (auto [event, result] : {std::pair{"video_ads_available", "success"},
                                 {"video_ads_available", "not_available"},
                                 {"video_ads_started", "start"},
                                 {"video_ads_watch", "watched"},
                                 {"video_ads_watch", "canceled"}})
        add(
            std::string(event) + "_" + result,
            [event, result] { game::AdsAnalytics::LogAds(event, "AppMax", "get_hint", result, "rewarded"); },
            [event, result] {
                return FanOut(event, {"network", "AppMax", "placement", "get_hint", "result", result,
                                      "ad_type", "rewarded"});
            });

    // Events to one receiver only.
    struct Retention {
        double t;
        int lastDay;
        const char* event;
    };
    // Counted in days of 86400 seconds, the times are about 0.5, 4.6, 6.9 and 30.1, each nearest
    // to the day in its event's name. The second number is the day of the retention event before
    // it, or 0 when there was none.
    for (auto r : {Retention{43201, 0, "retention_1"}, Retention{400000, 1, "retention_5"},
                   Retention{600000, 5, "retention_7"}, Retention{2600000, 7, "retention_30"}})
        add(
            r.event,
            [r, hub] {
                // The time and the last recorded day must be in place before the start event is
                // logged, as that call also sends the retention event. The ordinary game_start
                // still goes out to the four receivers beside it.
                AnalyticsFixture::SetGlobalTime(r.t);
                Profile::Data().LastRetentionDay = r.lastDay;
                hub()->LogGameStartEvent();
            },
            [r] {
                return Join({{Only(R::Analytics, "LogEvent", r.event)}, FanOut("game_start", {})});
            });
    for (int level : {1, 5, 10, 50}) {
        const std::string n = std::to_string(level);
        // Only one receiver may get this name. The change to level 5 also sends complete_level_5
        // and others, which levelChange lets pass, but level_5_completed arriving at a second
        // receiver fails the row.
        add(
            "level_" + n + "_completed", [level] { ReachLevel(level); },
            [n] { return Expects{Only(R::Analytics, "LogEvent", "level_" + n + "_completed")}; }, true);
    }
    for (int level : {12, 25, 39}) {
        const std::string n = std::to_string(level);
        add(
            "first_day_start_level_" + n, [level] { ReachLevel(level); },
            [n] { return Expects{Only(R::Analytics, "LogEvent", "first_day_start_level_" + n)}; }, true);
    }
    for (int count : {1, 5, 20})
        add(
            "rewarded_" + std::to_string(count) + "_completed",
            [count] { game::FirebaseManager::LogRewardedWatched(count); },
            [count] {
                return Expects{
                    Only(R::Analytics, "LogEvent", "rewarded_" + std::to_string(count) + "_completed")};
            });
    for (int count : {1, 2, 3, 5, 10})
        add(
            "ad_click_" + std::to_string(count),
            [count] { game::FirebaseManager::LogRewardedClicked(count); },
            [count] { return Expects{Only(R::Analytics, "LogEvent", "ad_click_" + std::to_string(count))}; });
    add(
        "purchase",
        [] { game::FirebaseManager::ReportRevenue(0.0125, "US", "AppLovin", "unit-1", "get_hint"); },
        [] {
            // The currency is not an argument of ReportRevenue, yet it is expected in the call.
            // The revenue stays a number and is not turned into text.
            AnalyticsParameters p;
            p.Set(engine::AnalyticsSdk::ParameterValue, 0.0125);
            p.Set(engine::AnalyticsSdk::ParameterCurrency, "USD");
            p.Set("location", "US");
            p.Set("networkName", "AppLovin");
            p.Set("adUnitIdentifier", "unit-1");
            p.Set("placement", "get_hint");
            return Expects{Only(R::Analytics, "LogEvent", engine::AnalyticsSdk::EventPurchase, p)};
        });
    add(
        "ad_revenue_max",
        [] {
            game::FacebookManager::Instance->LogAppEvent(
                "ad_revenue_max", 0.0125f,
                {"adUnitIdentifier", "unit-1", "networkName", "AppLovin", "location", "get_hint", "currency",
                 "USD"});
        },
        [] {
            // The amount is passed as a float, and 0.0125 has no exact binary form. The float
            // widened to double differs from the double literal 0.0125, so the cast is needed for
            // the equality to hold. This is the one row that expects a value.
            return Expects{Only(R::Social, "LogAppEvent", "ad_revenue_max",
                                {"adUnitIdentifier", "unit-1", "networkName", "AppLovin", "location",
                                 "get_hint", "currency", "USD"},
                                static_cast<double>(0.0125f))};
        });
    // A profile update and not an event, so this row rests on the search for the expected call;
    // the search for unexpected ones passes over it.
    add(
        "rewarded_ads_watched",
        [] { game::AppMetricaManager::ReportUserProfileUpdate("rewarded_ads_watched", 4.0); },
        [] {
            return Expects{Only(R::AppMetrics, "ReportUserProfile", "rewarded_ads_watched",
                                Number("rewarded_ads_watched", 4))};
        });
    return rows;
}

class CatalogueTest : public AnalyticsFixture, public ::testing::WithParamInterface<Row> {
protected:
    // The options are static and rows set a level in them, which would otherwise carry over into
    // the next row. The base TearDown is called by hand because this override replaces it.
    void TearDown() override {
        game::GameOptions::Reset();
        AnalyticsFixture::TearDown();
    }
};

}  // namespace

// Checks in both directions: each expected call must be among those recorded, and then each
// recorded event must be expected, listed in alsoSent, or be another report of a level change.
TEST_P(CatalogueTest, ReachesExactlyTheReceiversThatTakeIt) {
    const Row& row = GetParam();
    row.raise();
    // Has to follow the raise, since some expectations read state that the raise leaves behind,
    // such as the level picked at random.
    const Expects expected = row.expected();
    for (const Expect& e : expected) {
        const auto calls = Calls(e.receiver).Calls(e.operation);
        const bool found = std::any_of(calls.begin(), calls.end(), [&](const engine::AnalyticsCall& c) {
            return c.name == e.name && c.parameters == e.parameters && c.value == e.value;
        });
        // Collects what the receiver did get for this operation, so that a failure shows the near
        // misses beside the expected call.
        std::string seen;
        for (const auto& c : calls) seen += "\n  " + c.name + " " + Describe(c.parameters);
        EXPECT_TRUE(found) << ReceiverName(e.receiver) << " " << e.operation << " " << e.name << " "
                           << Describe(e.parameters) << " not among:" << seen;
    }
    // No receiver gets an event the row does not expect of it.
    std::set<std::string> wanted;
    // The key joins receiver and name, so an event expected at one receiver does not excuse the
    // same event at another.
    for (const Expect& e : expected) wanted.insert(std::string(ReceiverName(e.receiver)) + ":" + e.name);
    // Goes through all five receivers and not just those the row mentions, so an event leaking to
    // the attribution receiver is caught too.
    for (auto r : {Receiver::Analytics, Receiver::AppMetrics, Receiver::Social, Receiver::Engine,
                   Receiver::Attribution})
        for (const auto& c : Calls(r).calls) {
            if (!IsEvent(c.operation) || row.alsoSent.count(c.name)) continue;
            // The other reports of a level change are the business of their own rows.
            if (row.levelChange && IsLevelChangeReport(c.name) &&
                std::none_of(expected.begin(), expected.end(), [&](auto& e) { return e.name == c.name; }))
                continue;
            EXPECT_TRUE(wanted.count(std::string(ReceiverName(r)) + ":" + c.name))
                << ReceiverName(r) << " got an unexpected " << c.name << " " << Describe(c.parameters);
        }
}

// The row's name becomes the last part of the test's name. GoogleTest accepts only letters, digits
// and underscores there and stops on a duplicate.
INSTANTIATE_TEST_SUITE_P(EveryEvent, CatalogueTest, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });
