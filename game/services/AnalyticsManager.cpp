/*
 * Gathers events on the game thread and sends them on from the analytics worker. LogHandler is the
 * meeting point: CustomAnalytics events reach it through the subscription, while the start,
 * segment and level reports call it directly and so need no subscription. It stores the profile's
 * state and the receivers' readiness in a queue record, from which SendEvent later rebuilds the
 * parameters. The profile must be loaded before events are logged here, since LogHandler reads it
 * without a check.
 */
#include "game/services/AnalyticsManager.h"

#include <charconv>
#include <string>

#include "engine/core/Random.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AppMetricsSdk.h"
#include "engine/sdk/EngineAnalytics.h"
#include "engine/sdk/SocialSdk.h"
#include "game/profile/Profile.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/ManagerInstance.h"

namespace game {

void AnalyticsManager::Awake() {
    ClaimInstance(Instance, this, "AnalyticsManager");
}

void AnalyticsManager::OnDestroy() {
    // The events hold `this`, so the handlers must be gone before the component is.
    Unsubscribe();
    ReleaseInstance(Instance, this);
}

void AnalyticsManager::Subscribe() {
    // The flag keeps a second call from adding the handlers twice, which could send every event
    // twice.
    if (_Subscribed) return;
    _Subscribed = true;
    Profile::LevelChangedEvent.Add(this, &AnalyticsManager::LevelChangedHandler);
    CustomAnalytics::LogEvent.Add(this, &AnalyticsManager::LogHandler);
}

void AnalyticsManager::Unsubscribe() {
    if (!_Subscribed) return;
    _Subscribed = false;
    Profile::LevelChangedEvent.Remove(this, &AnalyticsManager::LevelChangedHandler);
    CustomAnalytics::LogEvent.Remove(this, &AnalyticsManager::LogHandler);
}

// "level" and "all_levels_completed" with their values, in bytes at most.
constexpr std::size_t kCommonBytes = 48;

void AnalyticsManager::AddCommon(engine::AnalyticsParameters& parameters, int level,
                                 bool allLevelsCompleted) {
    // The longest int, -2147483648, takes 11 characters. to_chars writes no terminating zero, so
    // the length comes from r.ptr.
    char text[16];
    const auto r = std::to_chars(text, text + sizeof text, level);
    parameters.Set("level", std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
    parameters.Set("all_levels_completed", allLevelsCompleted ? "True" : "False");
}

engine::AnalyticsParameters AnalyticsManager::CommonParameters(std::span<const std::string_view> arguments) {
    std::size_t bytes = kCommonBytes;
    for (auto a : arguments) bytes += a.size();
    engine::AnalyticsParameters p;
    // Half the list plus two common parameters, plus one for a name left without a value: 5 texts
    // give 2 + 3 = 5 entries, three from the list and two common.
    p.Reserve(arguments.size() / 2 + 3, bytes);
    for (std::size_t i = 0; i < arguments.size(); i += 2)
        p.Set(arguments[i], i + 1 < arguments.size() ? arguments[i + 1] : std::string_view());
    // Added after the list, so the common values win over list entries of the same name.
    AddCommon(p, Profile::Data().Level, Profile::IsAllLevelCompleted());
    return p;
}

void AnalyticsManager::LogHandler(std::string_view eventName, std::span<const std::string_view> arguments) {
    std::uint32_t flags = 0;
    if (FacebookManager::TakesEvents()) flags |= kSocial;
    if (AppMetricaManager::Instance()) flags |= kAppMetrics;
    // The acquire load pairs with a release store of the flag, making visible here what was
    // written before that store.
    if (FirebaseManager::Init.load(std::memory_order_acquire)) flags |= kAnalytics;
    if (Profile::IsAllLevelCompleted()) flags |= kAllLevelsCompleted;
    const int level = Profile::Data().Level;
    // The lambda refers to locals and to the caller's views, so it has to run before Push returns;
    // only what it puts in the record may be used later.
    engine::AnalyticsQueue::Push(&AnalyticsManager::SendEvent, [&](engine::AnalyticsQueue::Record& event) {
        event.flags = flags;
        event.integer = level;
        event.Texts(eventName, arguments);
    });
}

// Static and fed by the record alone: by the time the worker runs it, the hub may be destroyed or
// the profile's level changed.
void AnalyticsManager::SendEvent(const engine::AnalyticsQueue::Record& event) {
    // The pairs of the list, then the common values as they were at the call.
    engine::AnalyticsParameters parameters = event.ParametersAfterName(2, kCommonBytes);
    AddCommon(parameters, event.integer, event.flags & kAllLevelsCompleted);
    const std::string_view name = event.Name();
    if (event.flags & kSocial) engine::SocialSdk::Current().LogAppEvent(name, std::nullopt, parameters);
    engine::EngineAnalytics::Current().CustomEvent(name, parameters);
    if (event.flags & kAppMetrics) {
        // Every event goes out at once: the buffer is sent after each one.
        auto& sdk = engine::AppMetricsSdk::Current();
        sdk.ReportEvent(name, parameters);
        sdk.SendEventsBuffer();
    }
    if (event.flags & kAnalytics) engine::AnalyticsSdk::Current().LogEvent(name, parameters);
}

void AnalyticsManager::LogGameStartEvent() {
    FirebaseManager::LogRetention();
    LogHandler("game_start", {});
}

// 0.2 gives "A", 0.5 gives "B" and 0.9 gives "C"; a draw equal to the upper bound still counts as
// "B".
const char* AnalyticsManager::SegmentFor(float draw) {
    if (draw <= 0.33333334f) return "A";
    if (draw > 0.6666667f) return "C";
    return "B";
}

void AnalyticsManager::LogTestSegmentEvent() {
    ProfileData& data = Profile::Data();
    // A stored segment ends the call, so the draw is not repeated; it is stored and saved before
    // it is reported.
    if (data.Segment) return;
    const std::string segment = SegmentFor(engine::Random::Value());
    data.Segment = segment;
    Profile::Save(false);
    AppMetricaManager::ReportUserProfileUpdate("segment", std::string_view(segment));
    const std::string_view list[] = {"segment", segment};
    LogHandler("user_property", list);
}

// `level` picks the milestones, while the reported level values are read from the profile. At 10
// the hub logs "complete_level_10" and then "level"; at 11 only "level".
void AnalyticsManager::LevelChangedHandler(int level) {
    const std::string profileLevel = std::to_string(Profile::Data().Level);
    if (FacebookManager* social = FacebookManager::Instance.Get())
        social->LogAppEvent(engine::SocialSdk::EventAchievedLevel, std::nullopt,
                            {engine::SocialSdk::ParameterLevel, profileLevel});
    // Exact matches only, so a jump from 9 to 11 reports no milestone.
    // AppsFlyerManager::LogLevelComplete repeats these numbers; change both together.
    if (level == 5 || level == 10 || level == 20 || level == 40 || level == 60 || level == 70)
        LogHandler("complete_level_" + std::to_string(level), {});
    if (AppsFlyerManager* attribution = AppsFlyerManager::Instance.Get())
        attribution->LogLevelComplete(level);
    FirebaseManager::LogLevelChange(level);
    AppMetricaManager::ReportUserProfileUpdate("level", static_cast<double>(Profile::Data().Level));
    LogHandler("level", {});
}

}  // namespace game
