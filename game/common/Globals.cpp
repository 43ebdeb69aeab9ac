/*
 * Game time is the local clock minus a fixed local start, subtracted in double precision and
 * narrowed to float only as the last step.
 */
#include "game/common/Globals.h"

#include "engine/core/DateTime.h"

namespace game {

double Globals::InitialTime() {
    return engine::DateTime::FromCivil(2017, 1, 1);
}

float Globals::GetGlobalTime() {
    return static_cast<float>(GetGlobalTimeExact());
}

double Globals::GetGlobalTimeExact() {
    return engine::DateTime::LocalNow() - InitialTime();
}

void Globals::UpdateScreenAspect(int width, int height) {
    // Also keeps the division below from a zero height.
    if (width <= 0 || height <= 0) return;
    ScreenAspect = static_cast<float>(width) / static_cast<float>(height);
    WideScreen = ScreenAspect >= WideAspectRatio;
}

}  // namespace game
