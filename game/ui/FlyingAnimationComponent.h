#pragma once
// Throws a number of small objects (rewards, icons) one after another from one UI point to another
// along a bent path: each waits at the start while it fades in and grows, swings past a bent midpoint
// towards the end, shrinks on arrival and fades out there. Callbacks tell each launch, each arrival and
// the end of the run. The component's object is inactive between runs; a run holds UI input (unless
// the run is asked not to) and ends by itself. One live instance, reached through Instance().

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class AnimationClip;
class GameObject;
}  // namespace engine

namespace game {

/// One kind of flying object and the timing of its flight.
struct FlyingAnimationComponentInfo {
    engine::WeakRef<engine::GameObject> FlyingTemplate;  // what flies: a clip player and an alpha group
    float FadeInTime = 0.1f;                             // seconds of fade-in at the start point
    float FlyingTime = 0.25f;                            // flight time unit; the flight lasts 1.5 × this
    float FadeOutTime = 0.1f;                            // seconds of fade-out at the end point
    float XCoef = 0.4f;                                  // bend of the path in x, 0..1
    float YCoef = 0.7f;                                  // bend of the path in y, 0..1
    float Step = 1.f / 15.f;                             // seconds between two launches
    float Delay = 0.3f;                                  // extra seconds before the run ends
    float StartScale = 2.f;  // scale during the fade-in and the first half of the flight
    float EndScale = 0.2f;   // scale at the start and from the arrival on
};

class FlyingAnimationComponent : public engine::Component {
public:
    using Callback = std::function<void(int)>;

    std::vector<FlyingAnimationComponentInfo> Objects;  // the kinds, chosen by index in Play
    bool BlockInput = true;                             // whether a run holds UI input while it lasts

    static FlyingAnimationComponent* Instance() { return _Instance.Get(); }

    /// Creation: becomes Instance, no objects yet, and the object goes inactive until a run.
    void Awake() override;
    void OnDestroy() override;

    /// Starts a run of `count` objects of kind `index` from `from` to `to` (local coordinates of this
    /// object); ignored while a run is going on, and logged for a kind that does not exist. The
    /// callbacks (each may be empty) are told the running number of a launch and of an arrival, and
    /// the end of the run. True when the run started.
    bool Play(int index, engine::Vector3 from, engine::Vector3 to, int count, Callback flyOutCallback,
              Callback flyInCallback, std::function<void()> endedCallback);
    /// Every frame of a run: launches and arrivals as they fall due, then the end.
    void Update() override;

    /// The clip an object of `info` flies with from `from` to `to`.
    static std::shared_ptr<engine::AnimationClip> CreateAnim(const FlyingAnimationComponentInfo& info,
                                                             engine::Vector3 from, engine::Vector3 to);
    /// Seconds from a launch to its arrival.
    static float FlightSeconds(const FlyingAnimationComponentInfo& info) {
        return info.FadeInTime + 1.5f * info.FlyingTime;
    }
    /// Whether a run is going on.
    bool Running() const;

private:
    void Launch();
    void End();

    float _Timer = 0.f;
    std::vector<engine::WeakRef<engine::GameObject>> _Objects;
    Callback _FlyOutCallback, _FlyInCallback;
    std::function<void()> _EndedCallback;
    int _SpawnIndex = 0, _FlyInIndex = 0;
    std::shared_ptr<engine::AnimationClip> _Clip;
    float _AnimLength = 0.f;
    engine::Vector3 _From, _To;
    int _Counter = 0;
    std::vector<float> _FlyOutTimers, _FlyInTimers;
    FlyingAnimationComponentInfo _Info;
    bool _Blocking = false;

    static inline engine::WeakRef<FlyingAnimationComponent> _Instance;
};

}  // namespace game
