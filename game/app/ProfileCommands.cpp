/*
 * Copies the stored profile document out to a file or takes one in from a file, as a run of its
 * own. Export goes through a temporary file and a rename; Import leaves the checking to Profile
 * and passes its reason on. Run does the export first, so one command line with both options saves
 * the old profile before replacing it.
 */
#include "game/app/ProfileCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/TextFile.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Profile.h"

namespace game {

bool ProfileCommands::Requested(const engine::CommandLine& cmd) {
    return cmd.Has("export-profile") || cmd.Has("import-profile");
}

bool ProfileCommands::Export(const std::string& path, std::string& error) {
    auto& store = engine::KeyValueStore::Default();
    const std::string text = Profile::StoredText();
    if (text.empty()) {
        // No text can mean an unreadable store or simply no profile yet; the two get different
        // messages.
        if (store.SavingOff() && !store.ReadFromFile())
            error = "the saved data store " + store.Path() + " could not be read (" +
                    store.SavingOffReason() + ")";
        else
            error = "there is no saved profile in " + store.Path();
        return false;
    }
    // A link is written through (its file is replaced, never the link); a folder or device is refused.
    std::string target;
    if (!engine::CommandLine::CheckOutputFile(path, target, error)) return false;
    // Written beside the target first, so a failed write never leaves half a file under its name.
    const std::string temp = target + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first brings a full disk to light in the stream state, which is tested next;
        // the end of the block then closes the file before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + path;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // Same folder, so the rename stays on one file system and replaces an existing target in one
    // step.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool ProfileCommands::Import(const std::string& path, std::string& error) {
    std::string reason;
    const auto text = engine::TextFile::Read(path, engine::FileKinds::ProfileFile, reason);
    if (!text) {
        error = path + " " + reason;
        return false;
    }
    if (!Profile::Import(*text, reason)) {
        error = path + ": " + reason;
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
        // Asked before the import, since afterwards the store holds the new profile either way.
        const bool hadProfile = !Profile::StoredText().empty();
        if (!Import(path, error)) {
            std::fprintf(stderr, "diffgame: import refused, nothing changed: %s\n", error.c_str());
            return 1;
        }
        std::printf("diffgame: profile imported from %s\n", path.c_str());
        if (hadProfile)
            std::printf("diffgame: the previous profile is kept under key %s\n", Profile::BackupKey);
    }
    // main returns right after this, so pending writes go out now.
    engine::KeyValueStore::FlushDefault();
    return 0;
}

}  // namespace game
