#pragma once
// What every fuzz harness shares: a quiet log, and a scratch file for loaders that read from a path.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

/// Turns the console log off once (a harness logs on every refused input).
inline void Quiet() {
    static const bool done = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)done;
}

/// A folder of this process's own under the temporary folder, made on first use.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string d =
            std::string(base && *base ? base : "/tmp") + "/diffgame-fuzz-" + std::to_string(getpid());
        std::string cmd = d;
        mkdir(cmd.c_str(), 0700);
        return d;
    }();
    return dir;
}

/// Writes the input to `name` in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchDir() + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace fuzz
