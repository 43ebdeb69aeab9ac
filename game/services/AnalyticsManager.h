#pragma once
// The analytics hub. It hears every CustomAnalytics event, adds the common parameters "level" (the
// profile's level) and "all_levels_completed" ("True"/"False"), and hands it, in this order, to the
// social SDK, the engine's analytics service, the app-metrics SDK (sent at once) and, once it is ready,
// the analytics SDK. It also reports the start of a run, the test segment and the level milestones.
//
// The hub sits with the other service managers on an object that survives scene switches; start-up
// subscribes it once, right after the profile is loaded.
//
// An event costs the game thread only its capture: the name and the list, the profile's level and
// whether every level is completed, which receivers are ready, all as of the call, copied into a slot
// of the analytics queue. The analytics worker then builds the parameters and calls the receivers.
// Everything the game reads back (the segment and the retention day in the profile, the managers'
// readiness) is decided here on the game thread; the worker only sends.

#include <span>
#include <string_view>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/sdk/AnalyticsParameters.h"
#include "engine/sdk/AnalyticsQueue.h"

namespace game {

class AnalyticsManager : public engine::Component {
public:
    /// The live hub (set at creation, cleared at destruction).
    static inline engine::WeakRef<AnalyticsManager> Instance;

    void Awake() override;
    /// Clears Instance and unsubscribes.
    void OnDestroy() override;

    /// Listens to the profile's level changes and to CustomAnalytics (once; again does nothing).
    void Subscribe();
    /// The same as Subscribe.
    void Initialize() { Subscribe(); }
    void Unsubscribe();
    bool IsSubscribed() const { return _Subscribed; }

    /// The fan-out of one event to the receivers: captured now, sent by the analytics worker.
    void LogHandler(std::string_view eventName, std::span<const std::string_view> arguments);
    /// The retention day, then "game_start" (start-up, once per run).
    void LogGameStartEvent();
    /// Once per installation: draws the test segment, keeps it in the profile and reports it.
    void LogTestSegmentEvent();
    /// The milestones of a new count of completed levels (Profile::ChangeLevel).
    void LevelChangedHandler(int level);

    /// The segment of a uniform draw in [0, 1]: "A" up to a third, "C" above two thirds, else "B".
    static const char* SegmentFor(float draw);
    /// The parameters every receiver gets for an alternating list: pairs in order (a name without a
    /// value gets ""; a repeated name keeps its last value), then "level" and "all_levels_completed".
    static engine::AnalyticsParameters CommonParameters(std::span<const std::string_view> arguments);

private:
    // Which receivers were ready at the call, and the profile's "all levels completed", in the flags of
    // the captured event.
    enum : std::uint32_t { kSocial = 1, kAppMetrics = 2, kAnalytics = 4, kAllLevelsCompleted = 8 };

    /// On the analytics worker: the parameters of a captured event and the calls of its receivers.
    static void SendEvent(const engine::AnalyticsQueue::Record& event);
    static void AddCommon(engine::AnalyticsParameters& parameters, int level, bool allLevelsCompleted);

    bool _Subscribed = false;
};

}  // namespace game
