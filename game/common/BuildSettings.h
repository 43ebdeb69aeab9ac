#pragma once
// Settings of the build (links, service identifiers, the remote-configuration source), read from
// assets/config/settings.json; never written in code.

#include <string>
#include <vector>

namespace game {

class BuildSettings {
public:
    /// The shipped data folder: $DIFFGAME_ASSETS when set, else the folder the build was made from.
    static std::string AssetsPath();
    /// The settings file: <assets>/config/settings.json.
    static std::string SettingsFile();
    /// The text setting under key, or defaultValue (a missing file or a non-text value is logged).
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// The number setting under key, or defaultValue (a non-number value is logged).
    static double GetNumber(const std::string& key, double defaultValue);
    /// The list of texts under key; empty when missing, and logged when it is not a list of texts.
    static std::vector<std::string> GetStringList(const std::string& key);
    /// The remote-configuration source ("RemoteConfigSource"): a URL as written, a path relative to
    /// <assets>/config made absolute.
    static std::string RemoteConfigSource();
    /// Whether this is a development build (the CMake option DIFFGAME_DEVELOPMENT): the debug panel and
    /// the frame-rate overlay are in the game scene. Never true in a build for players.
    static bool IsDevelopmentBuild();
    /// Forgets the loaded file so the next read loads it again (tests).
    static void Reload();
};

}  // namespace game
