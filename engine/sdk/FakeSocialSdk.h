/*
 * Keeps two flags, initialized and loggedIn, which the calls change and the queries read back,
 * while activation, log-in, log-out and app events also go to the recorder. Init stores its
 * callback without running it, so a test calls CompleteInit before the SDK counts as ready; log-in
 * needs no such step.
 */
#pragma once
// Test double of the social SDK: initialisation waits until the test calls CompleteInit; a log-in
// answers at once with `logInSucceeds`. Records "ActivateApp", "LogIn", "LogOut" and "LogAppEvent".

#include "engine/sdk/AnalyticsCall.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {

class FakeSocialSdk final : public SocialSdk, public AnalyticsRecorder {
public:
    void Init(std::function<void()> initialized) override { _Initialized = std::move(initialized); }
    /// Finishes the pending initialisation.
    void CompleteInit() {
        initialized = true;
        // Moved into a local first, so a callback that calls Init again does not overwrite the
        // function being run.
        if (auto c = std::move(_Initialized)) c();
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { Record("ActivateApp", ""); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(bool loggedIn)> answer) override {
        AnalyticsParameters p;
        // The permission names become parameter names with empty values, so one record carries the
        // whole request.
        for (const auto& name : permissions) p.Set(name, "");
        Record("LogIn", "", p);
        // Set before the answer runs, so the callback sees the new state; a failed log-in also
        // ends an earlier one.
        loggedIn = logInSucceeds;
        if (answer) answer(loggedIn);
    }
    void LogOut() override {
        Record("LogOut", "");
        loggedIn = false;
    }
    bool IsLoggedIn() const override { return loggedIn; }
    std::optional<std::string> AccessToken() const override {
        return loggedIn ? std::optional<std::string>(token) : std::nullopt;
    }
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const AnalyticsParameters& parameters) override {
        Record("LogAppEvent", name, parameters,
               valueToSum ? std::optional<double>(*valueToSum) : std::nullopt);
    }

    bool initialized = false;
    bool loggedIn = false;
    bool logInSucceeds = true;
    std::string token = "fake-access-token";

private:
    std::function<void()> _Initialized;
};

}  // namespace engine
