#pragma once
// The attribution SDK: the level milestones it gets, and its ad-revenue module started with the manager.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace game {

class AppsFlyerManager : public engine::Component {
public:
    /// The live manager (set at creation, cleared at destruction).
    static inline engine::WeakRef<AppsFlyerManager> Instance;

    void Awake() override;
    void OnDestroy() override;
    /// Before the first frame: starts the SDK's ad-revenue module.
    void Start() override;

    /// Start-up sets it once consent is settled; setting it subscribes or unsubscribes.
    bool Subscribed() const { return _Subscribed; }
    void SetSubscribed(bool value);
    void Subsribe() { _Subscribed = true; }
    void Unsubscribe() { _Subscribed = false; }

    /// "af_complete_level_N" with "level" for 5, 10, 20, 40, 60 and 70.
    void LogLevelComplete(int level);

private:
    bool _Subscribed = false;
};

}  // namespace game
