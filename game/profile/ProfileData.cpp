/*
 * Gives a record the values of a new player and picks the UI language from the device's system
 * language.
 */
#include "game/profile/ProfileData.h"

#include "engine/device/SystemLanguage.h"
#include "game/common/Globals.h"

namespace game {

// Sets part of the record: FreeHint, Segment, Region, LastUpdated, the rewarded counters,
// LastRetentionDay and IsFirstStart keep what they held. Profile::Create therefore calls it on a
// freshly constructed record, where those have their constructor values.
void ProfileData::Reset() {
    VersionInt = 1;
    DetectLanguage();
    Level = 0;
    PlayerID = Globals::Guest;
    // Read once, so that FirstLaunch and LastTime start out equal.
    const float now = Globals::GetGlobalTime();
    FirstLaunch = now;
    SocialNetworkType = game::SocialNetworkType::None;
    Haptics = true;
    Sound = true;
    Music = true;
    GDPRAccepted = false;
    NextFreeHintTimer = 0;
    FirstOpenShop = false;
    InviteCount = 0;
    LastTime = now;
    TimestampLocal = 0.f;
    Rated = false;
}

// Changes Language alone; ProfileXml::Read relies on that when it calls this halfway through a
// document.
void ProfileData::DetectLanguage() {
    using engine::SystemLanguageType;
    switch (engine::SystemLanguage::Current()) {
        // Three system languages share the Russian interface.
        case SystemLanguageType::Russian:
        case SystemLanguageType::Belarusian:
        case SystemLanguageType::Ukrainian:
            Language = LanguageType::Ru;
            break;
        case SystemLanguageType::French:
            Language = LanguageType::Fr;
            break;
        case SystemLanguageType::Japanese:
            Language = LanguageType::Jp;
            break;
        case SystemLanguageType::Korean:
            Language = LanguageType::Ko;
            break;
        case SystemLanguageType::German:
            Language = LanguageType::De;
            break;
        case SystemLanguageType::Portuguese:
            Language = LanguageType::PtBr;
            break;
        case SystemLanguageType::Spanish:
            Language = LanguageType::EsEu;
            break;
        case SystemLanguageType::Italian:
            Language = LanguageType::It;
            break;
        case SystemLanguageType::Turkish:
            Language = LanguageType::Tr;
            break;
        case SystemLanguageType::ChineseSimplified:
            Language = LanguageType::ZhHans;
            break;
        case SystemLanguageType::ChineseTraditional:
            Language = LanguageType::ZhHant;
            break;
        default:
            // A system language without a case above gets English, so Language ends up set on
            // every path.
            Language = LanguageType::En;
            break;
    }
}

}  // namespace game
