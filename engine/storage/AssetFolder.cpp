/*
 * Works out the assets folder once and remembers it. Path asks Find, which tries places derived
 * from the executable before the environment's folder, and Set replaces or clears the remembered
 * answer.
 */
#include "engine/storage/AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<std::string>& Chosen() {
    static std::optional<std::string> chosen;
    return chosen;
}

bool Qualifies(const fs::path& folder) {
    std::error_code ec;
    // The error_code overload makes an unreadable or missing folder count as not qualifying
    // instead of throwing.
    return fs::is_regular_file(folder / "config" / "settings.json", ec);
}

std::string Executable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // With no path to go by, Find skips the executable's folders and tries only the environment.
    return ec ? std::string() : self.string();
}

}  // namespace

std::string AssetFolder::Find(const std::string& executable, const char* environment) {
    if (!executable.empty()) {
        const fs::path bin = fs::path(executable).parent_path();
        // For /usr/bin/game this is /usr/share/diffgame/assets.
        if (const fs::path installed = bin.parent_path() / "share" / "diffgame" / "assets";
            Qualifies(installed))
            return installed.lexically_normal().string();
        // For /src/build/bin/game this tries /src/build/bin/assets, /src/build/assets, /src/assets
        // and /assets, in that order.
        for (fs::path dir = bin; !dir.empty(); dir = dir.parent_path()) {
            if (Qualifies(dir / "assets")) return (dir / "assets").lexically_normal().string();
            // The root is its own parent, so without this stop the loop would not end.
            if (dir == dir.root_path()) break;
        }
    }
    if (environment && *environment && Qualifies(environment)) return environment;
    return "";
}

std::string AssetFolder::Path() {
    auto& chosen = Chosen();
    if (!chosen) {
        const char* environment = std::getenv("DIFFGAME_ASSETS");
        std::string found = Find(Executable(), environment);
        if (found.empty()) {
            Log::Error(std::string("No assets folder found beside the executable, in the build tree or in "
                                   "$DIFFGAME_ASSETS (") +
                       (environment ? environment : "not set") + ")");
            found = "assets";
        }
        // The fallback is remembered too, so the search and its error are not repeated until Set
        // is called with an empty path.
        chosen = found;
    }
    return *chosen;
}

void AssetFolder::Set(const std::string& path) {
    if (path.empty())
        Chosen().reset();
    else
        Chosen() = path;
}

}  // namespace engine
