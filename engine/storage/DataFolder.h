#pragma once
// The user's data folder: $XDG_DATA_HOME/diffgame, else ~/.local/share/diffgame, or the folder given
// with --data-dir. Saved data, the log file and analytics output live here.

#include <string>

namespace engine {

class DataFolder {
public:
    /// The folder (created on first use).
    static std::string Path();
    /// Overrides the folder (the --data-dir option, tests).
    static void Set(const std::string& path);
    /// A temporary cache folder inside the data folder, readable by the player only (created on first
    /// use); "" (logged) when a link or a file stands in its place.
    static std::string CachePath();
};

}  // namespace engine
