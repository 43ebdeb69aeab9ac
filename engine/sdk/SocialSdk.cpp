#include "engine/sdk/SocialSdk.h"

#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/ServiceSlot.h"

namespace engine {

namespace {

// No SDK installed: it never initialises and nobody logs in.
class OffSocialSdk final : public SocialSdk {
public:
    void Init(std::function<void()>) override {}
    bool IsInitialized() const override { return false; }
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>&,
                                  std::function<void(bool)> answer) override {
        if (answer) answer(false);
    }
    void LogOut() override {}
    bool IsLoggedIn() const override { return false; }
    std::optional<std::string> AccessToken() const override { return std::nullopt; }
    void LogAppEvent(std::string_view, std::optional<float>, const AnalyticsParameters&) override {}
};

using Slot = ServiceSlot<SocialSdk, OffSocialSdk>;

}  // namespace

SocialSdk& SocialSdk::Current() {
    return Slot::Current();
}
void SocialSdk::SetCurrent(std::unique_ptr<SocialSdk> sdk) {
    AnalyticsQueue::Flush();  // the worker is done with the one it replaces
    Slot::Set(std::move(sdk));
}

}  // namespace engine
