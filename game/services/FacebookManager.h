#pragma once
// The social SDK: set-up, log-in and events. Events and activation go nowhere until the SDK has
// initialised. The access token is a secret: it is handed to callers, never logged.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/sdk/AnalyticsParameters.h"

namespace game {

class FacebookManager : public engine::Component {
public:
    /// The live manager (set at creation, cleared at destruction).
    static inline engine::WeakRef<FacebookManager> Instance;
    /// Raised when the SDK has initialised (and the activation was reported).
    static inline engine::Event<> OnInitialized;
    /// Raised with whether someone is logged in, when a log-in request has been answered.
    static inline engine::Event<bool> OnLogined;
    /// The read permissions a log-in asks for.
    static inline const std::vector<std::string> readPermissions{"public_profile"};

    void Awake() override;
    void OnDestroy() override;
    /// Coming back to the application tells the SDK again that it was activated.
    void OnApplicationPause(bool paused) override;

    /// Initialises the SDK; once done, reports the activation and raises OnInitialized (start-up).
    void Initialize();
    /// Logs in with the read permissions unless the SDK is not ready or someone is logged in; either way
    /// OnLogined follows (at once when nothing is asked).
    void Login();
    void Logout();
    bool IsLoggedIn() const;
    /// The current access token's text, if someone is logged in.
    std::optional<std::string> Token() const;
    /// A live manager whose SDK has initialised: app events go out.
    static bool TakesEvents();
    /// Sends an app event with an optional value to sum; nothing while the SDK is not initialised.
    void LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                     const engine::AnalyticsParameters& parameters);
};

}  // namespace game
