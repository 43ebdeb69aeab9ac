/*
 * Names the ad placements for the reports, and reads the rewarded ad unit from the build settings,
 * checking its form.
 */
#include "game/monetisation/AdsConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/common/BuildSettings.h"

namespace game {

const char* AdsConfig::PlacementName(AdsPlacement placement) {
    switch (placement) {
        case AdsPlacement::get_hint:
            return "get_hint";
        case AdsPlacement::shop:
            return "shop";
        case AdsPlacement::none:
            break;
    }
    return "none";
}

bool AdsConfig::IsWellFormedAdUnitId(const std::string& id) {
    // Capitals fail too: sixteen digits with one "A" among them are refused.
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

const std::string& AdsConfig::rewardedAdUnitId() {
    // Built on the first call and kept, so the setting is read and a bad form logged once, and the
    // returned reference stays valid.
    static const std::string id = [] {
        std::string value = BuildSettings::GetString("RewardedAdUnitId");
        if (!IsWellFormedAdUnitId(value))
            engine::Log::Error("The rewarded ad unit <" + value +
                               "> of the build is not 16 lowercase hexadecimal digits");
        return value;
    }();
    return id;
}

}  // namespace game
