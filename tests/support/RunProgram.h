#pragma once
// Runs a program of the build (the game) as a child process, without a shell, for tests that check
// what the program does as a whole.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramOutcome {
    int code = -1;       // exit code; -1 when it did not start or did not exit normally
    std::string output;  // stdout and stderr together
};

/// Runs `args[0]` with the rest as its arguments, its output going to `outputPath`; `environment` adds or
/// replaces variables ("NAME=value") of this process's environment.
ProgramOutcome RunProgram(const std::vector<std::string>& args, const std::string& outputPath,
                          const std::vector<std::string>& environment = {});

}  // namespace testing_support
