#pragma once
// The persisted player record. The fields are in their stored order: the stored document has one
// element per field, in this order. The initialisers are the constructor values a document is read
// over; Reset() gives the values of a new player.

#include <optional>
#include <string>

#include "game/profile/LanguageType.h"
#include "game/profile/SocialNetworkType.h"

namespace game {

class ProfileData {
public:
    int VersionInt = 0;                        // record version; 0 stands for a missing record
    std::optional<std::string> PlayerID;       // player id ("guest" for a new player)
    std::optional<std::string> Segment;        // test segment "A", "B" or "C", drawn once
    std::optional<std::string> Region;         // name of the device's language, set at the very first start
    std::optional<std::string> LastUpdated;    // kept; nothing writes it
    int rewarded_ads_watched = 0;              // rewarded videos watched to the end
    int rewarded_clicked = 0;                  // clicks on rewarded videos
    int Level = 0;                             // index of the next level = levels completed
    LanguageType Language = LanguageType::En;  // current UI language
    bool Sound = false;                        // sound effects on
    bool Music = false;                        // music on
    bool Haptics = false;                      // vibration on
    float FirstLaunch = 0.f;                   // global time of the first launch
    int LastRetentionDay = 0;                  // last retention mark reported: 0, 1, 5, 7 or 30
    bool FirstOpenShop = false;                // shop opened since the last free hint became available
    int InviteCount = 0;                       // invitations sent
    float LastTime = 0.f;                      // global time of the last timed save
    float TimestampLocal = 0.f;                // kept; nothing reads it
    bool Rated = false;                        // the player has rated the game
    int FreeHint = 3;                          // hints the player holds
    int NextFreeHintTimer = 0;                 // seconds until the shop's next free hint; 0: one is available
    bool GDPRAccepted = false;                 // the player consented to data processing
    game::SocialNetworkType SocialNetworkType = game::SocialNetworkType::None;  // kept; nothing reads it
    bool IsFirstStart = false;  // the very first start has been handled

    /// Sets the values of a new player (language from the device, sound, music and vibration on, the
    /// first-launch and last times at the global time now).
    void Reset();
    /// Called after a record is made or stamped; does nothing.
    void Initialize() {}

    /// Sets Language from the device's system language.
    void DetectLanguage();

    bool operator==(const ProfileData&) const = default;
};

}  // namespace game
