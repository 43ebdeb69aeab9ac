#include "game/services/AnalyticsManager.h"

#include <charconv>
#include <string>

#include "engine/core/Random.h"
#include "engine/sdk/AnalyticsSdk.h"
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
    Unsubscribe();
    ReleaseInstance(Instance, this);
}

void AnalyticsManager::Subscribe() {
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

engine::AnalyticsParameters AnalyticsManager::CommonParameters(std::span<const std::string_view> arguments) {
    std::size_t bytes = 32;  // "level" and "all_levels_completed" with their values
    for (auto a : arguments) bytes += a.size();
    engine::AnalyticsParameters p;
    p.Reserve(arguments.size() / 2 + 3, bytes);
    for (std::size_t i = 0; i < arguments.size(); i += 2)
        p.Set(arguments[i], i + 1 < arguments.size() ? arguments[i + 1] : std::string_view());
    char level[16];
    const auto r = std::to_chars(level, level + sizeof level, Profile::Data().Level);
    p.Set("level", std::string_view(level, static_cast<std::size_t>(r.ptr - level)));
    p.Set("all_levels_completed", Profile::IsAllLevelCompleted() ? "True" : "False");
    return p;
}

void AnalyticsManager::LogHandler(std::string_view eventName, std::span<const std::string_view> arguments) {
    FanOut(eventName, CommonParameters(arguments));
}

void AnalyticsManager::FanOut(std::string_view eventName, const engine::AnalyticsParameters& parameters) {
    if (FacebookManager* social = FacebookManager::Instance.Get())
        social->LogAppEvent(eventName, std::nullopt, parameters);
    engine::EngineAnalytics::Current().CustomEvent(eventName, parameters);
    AppMetricaManager::ReportEvent(eventName, parameters);
    if (FirebaseManager::Init.load(std::memory_order_acquire))
        engine::AnalyticsSdk::Current().LogEvent(eventName, parameters);
}

void AnalyticsManager::LogGameStartEvent() {
    FirebaseManager::LogRetention();
    LogHandler("game_start", {});
}

const char* AnalyticsManager::SegmentFor(float draw) {
    if (draw <= 0.33333334f) return "A";
    if (draw > 0.6666667f) return "C";
    return "B";
}

void AnalyticsManager::LogTestSegmentEvent() {
    ProfileData& data = Profile::Data();
    if (data.Segment) return;
    const std::string segment = SegmentFor(engine::Random::Value());
    data.Segment = segment;
    Profile::Save(false);
    AppMetricaManager::ReportUserProfileUpdate("segment", std::string_view(segment));
    const std::string_view list[] = {"segment", segment};
    LogHandler("user_property", list);
}

void AnalyticsManager::LevelChangedHandler(int level) {
    const std::string profileLevel = std::to_string(Profile::Data().Level);
    if (FacebookManager* social = FacebookManager::Instance.Get())
        social->LogAppEvent(engine::SocialSdk::EventAchievedLevel, std::nullopt,
                            {engine::SocialSdk::ParameterLevel, profileLevel});
    if (level == 5 || level == 10 || level == 20 || level == 40 || level == 60 || level == 70)
        LogHandler("complete_level_" + std::to_string(level), {});
    if (AppsFlyerManager* attribution = AppsFlyerManager::Instance.Get())
        attribution->LogLevelComplete(level);
    FirebaseManager::LogLevelChange(level);
    AppMetricaManager::ReportUserProfileUpdate("level", static_cast<double>(Profile::Data().Level));
    LogHandler("level", {});
}

}  // namespace game
