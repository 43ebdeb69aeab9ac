#pragma once
// The desktop social SDK: initialises at once; there is no account on the desktop, so a log-in answers
// that nobody is logged in. App activations (operation "activate_app"), log-in requests (operation
// "log_in") and app events go to the analytics journal as receiver "social".

#include <memory>

#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {

class DesktopSocialSdk final : public SocialSdk {
public:
    static constexpr const char* Receiver = "social";

    explicit DesktopSocialSdk(std::shared_ptr<AnalyticsJournal> journal);

    void Init(std::function<void()> initialized) override;
    bool IsInitialized() const override { return _Initialized; }
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(bool loggedIn)> answer) override;
    void LogOut() override {}
    bool IsLoggedIn() const override { return false; }
    std::optional<std::string> AccessToken() const override { return std::nullopt; }
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const AnalyticsParameters& parameters) override;

private:
    std::shared_ptr<AnalyticsJournal> _Journal;
    bool _Initialized = false;
};

}  // namespace engine
