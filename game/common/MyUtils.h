#pragma once
// Small shared text helpers: the shop's countdown text, version numbers, the player-id test.

#include <string>

namespace game {

class MyUtils {
public:
    /// Countdown text of a number of seconds: "{m}m{s}s" under an hour, else "{h}h{m}m" with the whole
    /// hours (days included), e.g. 86400 → "24h0m", 3599 → "59m59s".
    static std::string TimeToString(float time);
    /// "major.minor.patch" as major × 10000 + minor × 100 + patch; 0 when it can't be read
    /// (fewer than three parts, a part that isn't a number, overflow). Later parts are ignored.
    static int VersionToInt(const std::string& version);
    /// True when the text is a GUID (32 hex digits, bare, hyphenated, in braces or in parentheses) other
    /// than the all-zero one.
    static bool IsGuid(const std::string& id);
};

}  // namespace game
