#pragma once
// Runs a program of the build (no shell) and collects its exit code and everything it printed.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramOutcome {
    int code = -1;       // the exit code; -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

/// Runs `program` with `args`, its output going through the file `outputPath`.
ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& outputPath);

}  // namespace testing_support
