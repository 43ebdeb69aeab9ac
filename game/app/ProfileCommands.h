#pragma once
// The command-line tools for players' saves: --export-profile FILE writes the stored profile document to
// FILE; --import-profile FILE stores the profile in FILE after checking that it reads as one.

#include "engine/platform/CommandLine.h"

namespace game {

class ProfileCommands {
public:
    /// True when the command line asks for an export or an import (the game then runs only that).
    static bool Requested(const engine::CommandLine& cmd);
    /// Runs the requested export or import against the current data folder; returns the exit code and
    /// reports success or the reason for refusing on the console.
    static int Run(const engine::CommandLine& cmd);
    /// Writes the stored profile document to `path`; false with the reason in `error`.
    static bool Export(const std::string& path, std::string& error);
    /// Stores the profile document in `path`; false with the reason when it is not a readable profile
    /// (nothing is changed then).
    static bool Import(const std::string& path, std::string& error);
};

}  // namespace game
