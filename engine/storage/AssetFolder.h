#pragma once
// The shipped data folder (configuration, levels, sounds, fonts): found at run time from where the
// executable is, by one rule, so no build path is compiled in:
//   1. <prefix>/share/diffgame/assets, where <prefix> is the folder above the executable's (an install);
//   2. <dir>/assets for the nearest folder <dir> above the executable that holds one (a build tree,
//      whose assets folder the build fills);
//   3. $DIFFGAME_ASSETS.
// A folder counts when it holds config/settings.json.

#include <string>

namespace engine {

class AssetFolder {
public:
    /// The folder found by the rule (looked up once); "assets" with an error logged when none qualifies.
    static std::string Path();
    /// The rule itself, for an executable at `executable` and the given $DIFFGAME_ASSETS (may be null);
    /// empty when no folder qualifies.
    static std::string Find(const std::string& executable, const char* environment);
    /// Overrides the folder (tests); an empty path goes back to the rule.
    static void Set(const std::string& path);
};

}  // namespace engine
