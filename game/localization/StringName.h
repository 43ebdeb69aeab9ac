/*
 * Turns the id of a UI text into its member name and back. The enumeration, StringNameCount and
 * the kNames table describe one list, and only their order ties them together: StringNameText uses
 * an id's value as an index into kNames, and ParseStringName tries the name of each value in turn.
 * A new id therefore needs its name at the same place in kNames, and StringNameCount has to be
 * taken from the new last member.
 */
#pragma once
// The ids of the game's UI texts. Each id's value is its row in the text table, so the order is part
// of the table's form: new ids go at the end.

#include <optional>
#include <string_view>

namespace game {

// Values run from 0 (Hint) to 67 (ComfortLarge) without gaps, which makes 68 ids. The index into
// kNames and the loop in ParseStringName rely on this, so no member may be given a value of its
// own.
enum class StringName {
    Hint,
    Level,
    Lvl,
    LevelComplete,
    Pause,
    Haptics,
    Sounds,
    Music,
    PrivacyPolicy,
    CheckInternet,
    VideoNotAvailable,
    AskFriend,
    RateAppTitle,
    RateAppMessage,
    RateOK,
    RateLater,
    FriendHelpSubject,
    FriendHelpMessage,
    Congratulations,
    AllLevelsComplete,
    PlayRandomLevel,
    GameTitle,
    LocalPush1,
    LocalPush2,
    TapToContinue,
    Ok,
    ErrorTitle,
    PrivacyPolicyLink,
    ComingSoonTitle,
    ComingSoonSubTitle,
    Next,
    VideoNoRewardMessage,
    ExitDialogueDescription,
    Yes,
    No,
    Shop,
    Invite,
    Options,
    NewVersionTitle,
    NewVersionDescription,
    UpdateButton,
    Accept,
    TermsOfUseLink,
    ShareTitle,
    ShareCopyText,
    ShareOpenFolder,
    ShareCopied,
    ShareFailed,
    ShopFreeHint,
    ShopWatchVideo,
    ShopNextFreeHint,
    ShopGet,
    TermsOfUse,
    ConsentTitle,
    ConsentMessage,
    Decline,
    Comfort,
    ComfortMap,
    ComfortLeftHanded,
    ComfortColourBlind,
    ComfortLargerText,
    ComfortLessMotion,
    ComfortTapTolerance,
    ComfortOn,
    ComfortOff,
    ComfortSmall,
    ComfortMedium,
    ComfortLarge,
};

/// The number of ids.
inline constexpr int StringNameCount = static_cast<int>(StringName::ComfortLarge) + 1;

/// The member name of an id ("Hint", "RateOK"); null for a value outside the enumeration.
inline const char* StringNameText(StringName name) {
    // Listed in the order of the enumeration: RateOK is 14 and kNames[14] is "RateOK". One name
    // too many does not compile, but one too few leaves a null at the end, which ParseStringName
    // would then compare with.
    static constexpr const char* kNames[StringNameCount] = {
        "Hint",          "Level",
        "Lvl",           "LevelComplete",
        "Pause",         "Haptics",
        "Sounds",        "Music",
        "PrivacyPolicy", "CheckInternet",
        "VideoNotAvailable", "AskFriend",
        "RateAppTitle",  "RateAppMessage",
        "RateOK",        "RateLater",
        "FriendHelpSubject", "FriendHelpMessage",
        "Congratulations", "AllLevelsComplete",
        "PlayRandomLevel", "GameTitle",
        "LocalPush1",    "LocalPush2",
        "TapToContinue", "Ok",
        "ErrorTitle",    "PrivacyPolicyLink",
        "ComingSoonTitle", "ComingSoonSubTitle",
        "Next",          "VideoNoRewardMessage",
        "ExitDialogueDescription", "Yes",
        "No",            "Shop",
        "Invite",        "Options",
        "NewVersionTitle", "NewVersionDescription",
        "UpdateButton",  "Accept",
        "TermsOfUseLink", "ShareTitle",
        "ShareCopyText", "ShareOpenFolder",
        "ShareCopied",   "ShareFailed",
        "ShopFreeHint",  "ShopWatchVideo",
        "ShopNextFreeHint", "ShopGet",
        "TermsOfUse",    "ConsentTitle",
        "ConsentMessage", "Decline",
        "Comfort", "ComfortMap",
        "ComfortLeftHanded", "ComfortColourBlind",
        "ComfortLargerText", "ComfortLessMotion",
        "ComfortTapTolerance", "ComfortOn",
        "ComfortOff", "ComfortSmall",
        "ComfortMedium", "ComfortLarge",
    };
    const auto i = static_cast<int>(name);
    // Both ends are checked because a cast can put any int into the enumeration, such as -1 or 68.
    return i >= 0 && i < StringNameCount ? kNames[i] : nullptr;
}

/// The id with this member name (exact case), if any.
inline std::optional<StringName> ParseStringName(std::string_view text) {
    // The comparison is exact, so "hint" and an empty text both run through all the ids and match
    // nothing.
    for (int i = 0; i < StringNameCount; ++i)
        if (text == StringNameText(static_cast<StringName>(i))) return static_cast<StringName>(i);
    return std::nullopt;
}

}  // namespace game
