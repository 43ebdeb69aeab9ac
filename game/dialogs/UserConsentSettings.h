#pragma once
// The consent question's settings: the policy links for each store platform, the company shown on the
// question and its logo (a sprite of the UI kit). Read from the build settings.

#include <string>

namespace game {

class UserConsentSettings {
public:
    /// The settings of this build (assets/config/settings.json).
    static UserConsentSettings FromBuildSettings();

    const std::string& TermsLinkAndroid() const { return _termsLinkAndroid; }
    const std::string& PrivacyLinkAndroid() const { return _privacyLinkAndroid; }
    const std::string& TermsLinkIOS() const { return _termsLinkIOS; }
    const std::string& PrivacyLinkIOS() const { return _privacyLinkIOS; }
    const std::string& CompanyName() const { return _companyName; }
    const std::string& CompanyLogo() const { return _companyLogo; }

private:
    std::string _termsLinkAndroid, _privacyLinkAndroid, _termsLinkIOS, _privacyLinkIOS;
    std::string _companyName;                  // "ConsentCompanyName"
    std::string _companyLogo = "icon_social";  // kit sprite shown beside the name
};

}  // namespace game
