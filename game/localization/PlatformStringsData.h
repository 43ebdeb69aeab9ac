#pragma once
// Texts that differ by store platform (links), a setting of the build kept in
// <assets>/localization/platform_strings.json:
//
//   { "platformStrings": [ { "stringName": "FriendShareLink", "android": "...", "ios": "..." } ] }
//
// The desktop build reads the Android texts.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct PlatformString {
    std::string stringName;
    std::string android;
    std::string ios;

    const std::string& StringName() const { return stringName; }
    const std::string& Android() const { return android; }
    const std::string& IOS() const { return ios; }
};

class PlatformStringsData {
public:
    /// The entries as edited.
    std::vector<PlatformString> platformStrings;

    /// The shipped asset, loaded on first use and kept for the run; null (with an error) when the file
    /// is missing or unreadable.
    static const PlatformStringsData* Instance();
    /// An asset read from a file; nothing (errors logged, naming the file) when it cannot be read.
    static std::optional<PlatformStringsData> Load(const std::string& path);
    /// The shipped file's path.
    static std::string ShippedPath();

    /// The platform text under a name; a missing name is logged ("Value <name> was not found") and
    /// gives nothing, and the caller does not go on.
    std::optional<std::string> operator[](const std::string& stringName) const;

    /// The content check: rebuilds the lookup from the list; a repeated name logs "Value <name> already
    /// exist in dictionary", clears the lookup and gives false.
    bool Validate();

private:
    std::map<std::string, PlatformString> platformStringsDictionary;
};

}  // namespace game
