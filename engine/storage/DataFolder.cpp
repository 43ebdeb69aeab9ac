#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& Override() {
    static std::string path;
    return path;
}

std::string Resolve() {
    if (!Override().empty()) return Override();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "diffgame").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "diffgame").string();
    return (fs::temp_directory_path() / "diffgame").string();
}
}  // namespace

std::string DataFolder::Path() {
    std::string path = Resolve();
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

void DataFolder::Set(const std::string& path) { Override() = path; }

std::string DataFolder::CachePath() {
    std::string path = (fs::path(Path()) / "cache").string();
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

}  // namespace engine
