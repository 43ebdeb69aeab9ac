#pragma once
// The rewarded videos' settings: the ad unit the game shows its videos from (a setting of the build,
// 16 lowercase hexadecimal digits issued by the mediation service) and why a video is shown.

#include <string>

namespace game {

class AdsConfig {
public:
    /// Why a video is shown; the member's name is the "placement" of the ad reports.
    enum class AdsPlacement { none, get_hint, shop };

    /// The member's name ("none", "get_hint", "shop").
    static const char* PlacementName(AdsPlacement placement);

    /// The rewarded ad unit ("RewardedAdUnitId" of the build settings); a malformed one is logged once
    /// and used as it is.
    static const std::string& rewardedAdUnitId();
    /// Whether an id has the form the mediation service issues (16 lowercase hexadecimal digits).
    static bool IsWellFormedAdUnitId(const std::string& id);
};

}  // namespace game
