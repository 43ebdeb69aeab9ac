// uibake <content/ui/kit.json> <out dir>: bakes the UI art kit into one atlas.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "tools/uibake/UiBaker.h"

// Exits with 2 for a wrong argument count, 1 when the bake fails and 0 on success. The stats are
// read only after Bake returned true, since it fills them only then.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: uibake <content/ui/kit.json> <out dir>\n");
        return 2;
    }
    std::string error;
    uibake::UiBaker::Stats stats;
    if (!uibake::UiBaker::Bake(argv[1], argv[2], error, &stats)) {
        engine::Log::Error("uibake: " + error);
        return 1;
    }
    engine::Log::Info("uibake: " + std::to_string(stats.Sprites) + " sprites, atlas " +
                      std::to_string(stats.Width) + "x" + std::to_string(stats.Height));
    return 0;
}
