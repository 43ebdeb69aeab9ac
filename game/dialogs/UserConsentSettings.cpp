/*
 * Fills a settings object by copying five build-setting strings into its private fields; the logo
 * is not read here and keeps the default from its declaration.
 */
#include "game/dialogs/UserConsentSettings.h"

#include "game/common/BuildSettings.h"

namespace game {

UserConsentSettings UserConsentSettings::FromBuildSettings() {
    UserConsentSettings s;
    s._termsLinkAndroid = BuildSettings::GetString("ANDROID_TERMS_OF_USE_URL");
    s._privacyLinkAndroid = BuildSettings::GetString("ANDROID_PRIVACY_POLICY_URL");
    s._termsLinkIOS = BuildSettings::GetString("IOS_TERMS_OF_USE_URL");
    s._privacyLinkIOS = BuildSettings::GetString("IOS_PRIVACY_POLICY_URL");
    s._companyName = BuildSettings::GetString("ConsentCompanyName");
    return s;
}

}  // namespace game
