#pragma once
// Bakes the UI art kit: every SVG named by the kit's manifest (content/ui/kit.json) is rasterised with
// librsvg at the manifest's scale and packed into one atlas, written as ui.png and ui.json (the engine's
// SpriteAtlas form, with each sprite's nine-slice border). The manifest:
//   { "scale": 2, "padding": 8,
//     "sprites": [ { "name": "panel", "file": "panel.svg", "border": [56, 56, 56, 56] } ] }
// Sizes and borders are in SVG units (canvas units of the 1920x1080 layout); the atlas has `scale` pixels
// per unit, so pixelsPerUnit is 100 × scale.

#include <string>

namespace uibake {

class UiBaker {
public:
    struct Stats {
        int Sprites = 0;
        int Width = 0;
        int Height = 0;
    };
    /// Bakes `manifest` into `outDir`; false with `error` naming the file and the field on failure.
    /// Outputs are written under temporary names and renamed, so a failure leaves the old ones.
    static bool Bake(const std::string& manifest, const std::string& outDir, std::string& error,
                     Stats* stats = nullptr);
};

}  // namespace uibake
