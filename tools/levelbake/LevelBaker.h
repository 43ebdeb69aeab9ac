#pragma once
// Builds a level's location scene file and atlas from its level.json and SVG artwork:
//   <out>/<id>.level.json   the scene file the game loads (docs/level-format.md)
//   <out>/<id>.png          the atlas
//   <out>/<id>.tex          the same atlas pixels baked for fast loading (BakedTexture)
// The same input always gives the same bytes.

#include <string>

namespace levelbake {

class LevelBaker {
public:
    struct Stats {
        int Groups = 0;
        int Items = 0;
        int AtlasWidth = 0;
        int AtlasHeight = 0;
    };

    /// Bakes the level described by `levelJson` into `outDir` (created when missing). On failure returns
    /// false with `error` naming the file and the group, and leaves no partial output behind.
    static bool Bake(const std::string& levelJson, const std::string& outDir, std::string& error,
                     Stats* stats = nullptr);
};

}  // namespace levelbake
