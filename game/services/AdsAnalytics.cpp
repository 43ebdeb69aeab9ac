/*
 * Turns one ad report into a list of four name and value pairs for CustomAnalytics, and returns
 * before building it while there is no profile.
 */
#include "game/services/AdsAnalytics.h"

#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"

namespace game {

void AdsAnalytics::LogAds(std::string_view eventName, std::string_view network, std::string_view placement,
                          std::string_view result, std::string_view type) {
    if (!Profile::Instance()) return;
    CustomAnalytics::Log(eventName,
                         {"network", network, "placement", placement, "result", result, "ad_type", type});
}

}  // namespace game
