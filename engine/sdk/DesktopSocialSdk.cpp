/*
 * Activations, log-in requests and app events are written to the shared journal, and callbacks are
 * answered on the caller's thread before the method returns. Logging does not depend on Init.
 */
#include "engine/sdk/DesktopSocialSdk.h"

namespace engine {

DesktopSocialSdk::DesktopSocialSdk(std::shared_ptr<AnalyticsJournal> journal)
    : _Journal(std::move(journal)) {}

void DesktopSocialSdk::Init(std::function<void()> initialized) {
    // Set before the callback, so code run from it already sees IsInitialized return true.
    _Initialized = true;
    if (initialized) initialized();
}

void DesktopSocialSdk::ActivateApp() {
    _Journal->Operation(Receiver, "activate_app");
}

void DesktopSocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                std::function<void(bool loggedIn)> answer) {
    std::string list;
    // "email" and "friends" become "email,friends".
    for (const auto& p : permissions) list += (list.empty() ? "" : ",") + p;
    AnalyticsParameters parameters;
    parameters.Set("permissions", list);
    _Journal->Operation(Receiver, "log_in", parameters);
    if (answer) answer(false);
}

void DesktopSocialSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                   const AnalyticsParameters& parameters) {
    // A missing value is passed on as missing and not as 0.
    _Journal->Event(Receiver, name, parameters,
                    valueToSum ? std::optional<double>(*valueToSum) : std::nullopt);
}

}  // namespace engine
