#pragma once
// The app-metrics SDK: the hub's events (each sent at once) and the user-profile attributes. Nothing
// reaches the SDK while no manager is live; what is reported while one is goes out on the analytics
// worker, in order with every other report.

#include <string_view>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace game {

class AppMetricaManager : public engine::Component {
public:
    /// The live manager (set at creation, cleared at destruction).
    static AppMetricaManager* Instance() { return _Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    /// Sends one user-profile attribute, a text or a number.
    static void ReportUserProfileUpdate(std::string_view key, std::string_view value);
    static void ReportUserProfileUpdate(std::string_view key, double value);

private:
    static inline engine::WeakRef<AppMetricaManager> _Instance;
};

}  // namespace game
