/*
 * Holds one process-wide vibrator, creating the desktop one when the slot is found empty.
 * Installing null empties the slot, so the next request makes a new one.
 */
#include "engine/audio/Vibrator.h"

#include "engine/audio/DesktopVibrator.h"

namespace engine {

namespace {
std::shared_ptr<Vibrator>& Installed() {
    static std::shared_ptr<Vibrator> v;
    return v;
}
}  // namespace

Vibrator& Vibrator::Current() {
    return *Shared();
}

std::shared_ptr<Vibrator> Vibrator::Shared() {
    auto& v = Installed();
    if (!v) v = std::make_shared<DesktopVibrator>();
    return v;
}

void Vibrator::SetCurrent(std::shared_ptr<Vibrator> vibrator) {
    Installed() = std::move(vibrator);
}

}  // namespace engine
