#pragma once
// The rewarded-video reports: one event with the network, the placement, the result and the ad type.

#include <string_view>

namespace game {

class AdsAnalytics {
public:
    /// Reports eventName with "network", "placement", "result" and "ad_type" (dropped before a profile).
    static void LogAds(std::string_view eventName, std::string_view network, std::string_view placement,
                       std::string_view result, std::string_view type);
};

}  // namespace game
