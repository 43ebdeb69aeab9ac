#include "engine/sdk/AdMediation.h"

#include "engine/core/Log.h"
#include "engine/sdk/DesktopAdMediation.h"

namespace engine {

namespace {

std::unique_ptr<AdMediation>& Installed() {
    static std::unique_ptr<AdMediation> service;
    return service;
}

}  // namespace

AdMediation& AdMediation::Current() {
    auto& service = Installed();
    if (!service) service = std::make_unique<DesktopAdMediation>();
    return *service;
}

void AdMediation::SetCurrent(std::unique_ptr<AdMediation> service) {
    Installed() = std::move(service);
}

void AdMediation::ReportInitialized() {
    if (_Initialized) return;
    _Initialized = true;
    InitializedEvent.Raise();
}

}  // namespace engine

namespace engine {

void AdMediation::ShowMediationDebugger() {
    Log::Info(std::string("Ad service diagnostics: ") + (_Initialized ? "initialised" : "not initialised") +
              ", consent " + (_UserConsent ? "given" : "not given") + ", key " +
              (_SdkKey.empty() ? "missing" : "set"));
}

}  // namespace engine
