#include "game/app/ProfileCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/KeyValueStore.h"
#include "game/profile/Profile.h"

namespace game {

namespace {

constexpr std::uintmax_t kMaxProfileBytes = 1 << 20;

}  // namespace

bool ProfileCommands::Requested(const engine::CommandLine& cmd) {
    return cmd.Has("export-profile") || cmd.Has("import-profile");
}

bool ProfileCommands::Export(const std::string& path, std::string& error) {
    const std::string text = Profile::StoredText();
    if (text.empty()) {
        error = "there is no saved profile in " + engine::KeyValueStore::Default().Path();
        return false;
    }
    // Written beside the target first, so a failed write never leaves half a file under its name.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + path;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool ProfileCommands::Import(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > kMaxProfileBytes) {
        error = path + " is too large to be a profile";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string reason;
    if (!Profile::Import(text.str(), reason)) {
        error = path + " is not a readable profile: " + reason;
        return false;
    }
    return true;
}

int ProfileCommands::Run(const engine::CommandLine& cmd) {
    std::string error;
    if (cmd.Has("export-profile")) {
        const std::string path = cmd.Get("export-profile");
        if (!Export(path, error)) {
            std::fprintf(stderr, "diffgame: export failed: %s\n", error.c_str());
            return 1;
        }
        std::printf("diffgame: profile exported to %s\n", path.c_str());
    }
    if (cmd.Has("import-profile")) {
        const std::string path = cmd.Get("import-profile");
        const bool hadProfile = !Profile::StoredText().empty();
        if (!Import(path, error)) {
            std::fprintf(stderr, "diffgame: import refused, nothing changed: %s\n", error.c_str());
            return 1;
        }
        std::printf("diffgame: profile imported from %s\n", path.c_str());
        if (hadProfile)
            std::printf("diffgame: the previous profile is kept under key %s\n", Profile::BackupKey);
    }
    engine::KeyValueStore::FlushDefault();
    return 0;
}

}  // namespace game
