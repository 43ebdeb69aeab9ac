#pragma once
// The title artwork on the start-up screen. The artwork is baked by the build at several heights from
// its vector source (content/title/title.svg); this component picks the smallest bake that covers the
// screen, reduces it to the screen's exact pixel size (area-averaged, never enlarged up to the largest
// bake) and shows it, centred and cropped, on its Image. It does so again whenever the screen size
// changes, and keeps the elements placed on the artwork (the name on the banner, the spinner on its
// pill) where the artwork has them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class Texture;
}  // namespace engine

namespace game {

class TitleArt : public engine::Component {
public:
    /// The middle of a bake, its whole height, baked on its own for the common screen shapes (16:9): a
    /// screen of that size reads it whole instead of cutting it out of the wider bake.
    struct Crop {
        int Width = 0;
        std::string File;
    };
    /// One bake of the artwork.
    struct Bake {
        int Width = 0;
        int Height = 0;
        std::string File;
        std::vector<Crop> Crops;
    };
    /// An element kept on a spot of the artwork: its centre and size in artwork units (y down, from the
    /// top-left), and an optional label whose font size follows the artwork's scale.
    struct Placement {
        engine::WeakRef<engine::RectTransform> Rect;
        engine::Vector2 Centre;
        engine::Vector2 Size;
        float FontSize = 0.f;  // artwork units; 0: not a label
        float OwnSize = 0.f;   // the element's width in canvas units: scaled to Size.x; 0: sized instead
    };

    std::string Folder;  // holds title.json and the bakes
    std::vector<Placement> Placements;

    /// Where the build puts the baked title.
    static std::string DefaultFolder();
    /// Reads title.json; false (logged) when it is missing or malformed.
    bool LoadManifest();
    /// The bakes title.json lists, by height.
    const std::vector<Bake>& Bakes() const { return _Bakes; }

    /// Shows the artwork for the current screen.
    void Start() override;
    /// Shows it again after the screen size has changed.
    void LateUpdate() override;

    /// The bake to reduce for a screen: the smallest whose height reaches `neededHeight`, else the
    /// largest. Bakes are sorted by height.
    static const Bake* Choose(const std::vector<Bake>& bakes, int neededHeight);
    /// Reduces `src` (straight RGBA, top row first) to `dstW` x `dstH` by averaging the source area each
    /// target pixel covers (weighted by alpha), then keeps the centred `cropW` x `cropH` of it.
    static std::vector<std::uint8_t> Reduce(const std::vector<std::uint8_t>& src, int srcW, int srcH,
                                            int dstW, int dstH, int cropW, int cropH);

    /// Pixels per artwork unit on the current screen (the artwork covers the screen).
    float ArtScale() const;

private:
    void Show(int width, int height);
    void Place();

    int _ArtWidth = 0;  // artwork units
    int _ArtHeight = 0;
    std::vector<Bake> _Bakes;
    int _ShownWidth = 0;
    int _ShownHeight = 0;
};

}  // namespace game
