#pragma once
// --level N --dump-state: loads level N's location scene, generates it as a level start would, prints
// what the generation decided as one JSON document and exits. --completed L plays it as a player who
// has completed L levels (the saved profile is not changed).

#include <ostream>

#include "engine/platform/CommandLine.h"

namespace game {

class LevelStateCommand {
public:
    /// True when the command line asks for a level state dump.
    static bool Requested(const engine::CommandLine& cmd);
    /// Runs the dump: 0 with the document on `out`; 2 for a bad level index or option; 1 when the level
    /// cannot be loaded. Errors go to `err`.
    static int Run(const engine::CommandLine& cmd, std::ostream& out, std::ostream& err);
};

}  // namespace game
