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

}  // namespace game
