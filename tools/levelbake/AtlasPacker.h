#pragma once
// Packs sprite rectangles into one atlas with shelves: the first sprite (the background) sits alone at the
// top-left, the others are placed in a fixed order (taller first, then wider, then by name), so the same
// sprites always give the same atlas.

#include <string>
#include <vector>

namespace levelbake {

class AtlasPacker {
public:
    struct Rect {
        int X = 0;
        int Y = 0;  // top-left corner, y down
        int Width = 0;
        int Height = 0;
    };

    /// Sprites are kept `padding` pixels apart; the atlas is at least `minWidth` wide.
    AtlasPacker(int minWidth, int padding);

    /// Adds a sprite; returns its index.
    int Add(std::string name, int width, int height);
    /// Places every sprite; call once after the last Add.
    void Pack();

    const Rect& Placement(int index) const { return _Rects[index]; }
    int Width() const { return _Width; }
    int Height() const { return _Height; }

private:
    int _MinWidth;
    int _Padding;
    std::vector<std::string> _Names;
    std::vector<Rect> _Rects;
    int _Width = 0;
    int _Height = 0;
};

}  // namespace levelbake
