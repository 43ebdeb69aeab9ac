#pragma once
// Measures on a level's picture as the game draws it at zoom 1 (one picture pixel per screen pixel):
// how much an item changes the picture where it can be tapped (its visibility as a difference), and
// which scenery would stay behind, plainly belonging to an item, when that item is taken away.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelbake/HitMask.h"

namespace levelcheck {

class PictureMeasures {
public:
    /// One drawn sprite: its rectangle in the atlas and where its top-left pixel lands in the picture.
    struct Placed {
        int AtlasX = 0, AtlasY = 0, Width = 0, Height = 0;
        int Left = 0, Top = 0;
    };
    /// A group of the picture, in drawing order (the background first); `Item` marks findable items.
    struct Group {
        std::string Name;
        bool Item = false;
        std::vector<Placed> Sprites;
        levelbake::HitMask Area;  // items: the tappable area
    };

    /// `atlas` holds straight RGBA pixels, `atlasWidth` x `atlasHeight`.
    PictureMeasures(int width, int height, int atlasWidth, int atlasHeight,
                    const std::vector<std::uint8_t>& atlas, std::vector<Group> groups);

    /// Mean CIEDE2000 colour difference, over the tappable area of group `item`, between the picture with
    /// the item and the picture without it (0 for an item without an area).
    double MeanDeltaE(int item) const;
    /// How plainly the item shows as a difference: its mean ΔE scaled by its linear size against a 50 px
    /// item, mean ΔE x sqrt(area / 2500 px²). A small item must differ more to be seen as easily.
    static double Visibility(double meanDeltaE, int area);

    /// The item whose neighbourhood (its hit box grown by half its size on every side) holds more than
    /// `share` of the scenery group `scenery`'s ink (weighted by opacity), when that ink is no more than
    /// the item's tappable area; -1 otherwise. Such a part (a glow, a cord, a hook, a ring of stones) is
    /// left over when the item is found.
    int OwnerOfLeftover(int scenery, double share) const;

    const std::vector<Group>& Groups() const { return _Groups; }

    /// CIEDE2000 between two sRGB colours (8 bits per channel).
    static double DeltaE2000(const std::uint8_t a[3], const std::uint8_t b[3]);
    /// CIEDE2000 between two CIELAB colours.
    static double DeltaE2000Lab(double l1, double a1, double b1, double l2, double a2, double b2);

private:
    // Composes the picture inside [x0,x1) x [y0,y1) into `rgb` (3 floats per pixel, 0..255), leaving out
    // group `skip` (-1: none).
    void Compose(int x0, int y0, int x1, int y1, int skip, std::vector<float>& rgb) const;

    int _Width;
    int _Height;
    int _AtlasWidth;
    int _AtlasHeight;
    const std::vector<std::uint8_t>& _Atlas;
    std::vector<Group> _Groups;
};

}  // namespace levelcheck
