/*
 * Holds the one installed ad service, creating the desktop one on first use when none is set.
 */
#include "engine/sdk/AdMediation.h"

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
    // Destroys the previous service, so references obtained from Current end here.
    Installed() = std::move(service);
}

void AdMediation::ReportInitialized() {
    if (_Initialized) return;
    // Set before raising, so handlers already see isInitialized as true.
    _Initialized = true;
    InitializedEvent.Raise();
}

}  // namespace engine
