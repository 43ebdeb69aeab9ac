// levelbake <level.json> <out dir>: builds a level's scene file and atlas from its artwork.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "tools/levelbake/LevelBaker.h"

// Exit codes: 2 for a wrong argument count, 1 when baking fails, 0 on success. `stats` is only
// read after a successful bake. The timer uses the steady clock, so a change of system time cannot
// distort it, and snprintf cuts an overlong path to fit the line.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelbake <content/levels/<id>/level.json> <out dir>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    levelbake::LevelBaker::Stats stats;
    if (!levelbake::LevelBaker::Bake(argv[1], argv[2], error, &stats)) {
        engine::Log::Error("levelbake: " + error);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[256];
    std::snprintf(line, sizeof line, "levelbake: %s: %d groups, %d items, atlas %dx%d, %.2f s", argv[1],
                  stats.Groups, stats.Items, stats.AtlasWidth, stats.AtlasHeight, seconds);
    engine::Log::Info(line);
    return 0;
}
