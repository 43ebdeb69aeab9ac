/*
 * Picks the folder for the player's files and creates it when asked. The choice is made afresh on
 * each call, so an override from Set or a changed environment takes effect at the next Path or
 * CachePath.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& Override() {
    static std::string path;
    return path;
}

std::string Resolve() {
    if (!Override().empty()) return Override();
    // An empty variable counts as unset: with no XDG_DATA_HOME and HOME=/home/player the result is
    // /home/player/.local/share/diffgame.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "diffgame").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "diffgame").string();
    return (fs::temp_directory_path() / "diffgame").string();
}
}  // namespace

std::string DataFolder::Path() {
    std::string path = Resolve();
    std::error_code ec;
    // A failure is not reported here; the path is returned anyway, and the caller finds out when
    // it opens a file in it.
    fs::create_directories(path, ec);
    return path;
}

void DataFolder::Set(const std::string& path) {
    Override() = path;
}

std::string DataFolder::CachePath() {
    const fs::path path = fs::path(Path()) / "cache";
    std::error_code ec;
    // This accepts an existing link to a folder, hence the check that follows, which looks at the
    // entry itself without following it.
    fs::create_directories(path, ec);
    // The game's own folder: a link or a file in its place is not used, and only the player may read it.
    if (fs::is_symlink(fs::symlink_status(path, ec)) || !fs::is_directory(fs::symlink_status(path, ec))) {
        Log::Error("The cache folder <" + path.string() + "> is not a folder of the game's own");
        return "";
    }
    // Replaces the whole mode with 0700, also on a folder that already existed; failing to do so
    // is only logged and the folder is still used.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec)
        Log::Warning("The cache folder <" + path.string() + "> could not be made private: " + ec.message());
    return path.string();
}

}  // namespace engine
