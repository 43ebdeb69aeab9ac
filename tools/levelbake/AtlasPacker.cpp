/*
 * Turns a list of sprite sizes into positions in one atlas. Add stores a size and hands out its
 * index; Pack later fills in the positions in those same entries, so an index stays valid whatever
 * order the sprites are placed in. Positions and atlas size mean something only after Pack.
 */
#include "tools/levelbake/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace levelbake {

AtlasPacker::AtlasPacker(int minWidth, int padding) : _MinWidth(minWidth), _Padding(padding) {}

int AtlasPacker::Add(std::string name, int width, int height) {
    _Names.push_back(std::move(name));
    _Rects.push_back(Rect{0, 0, width, height});
    return static_cast<int>(_Rects.size()) - 1;
}

void AtlasPacker::Pack() {
    _Width = _MinWidth;
    for (const Rect& r : _Rects) _Width = std::max(_Width, r.Width);
    if (_Rects.empty()) {
        _Height = 1;
        return;
    }
    std::vector<int> order(_Rects.size() - 1);
    std::iota(order.begin(), order.end(), 1);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (_Rects[a].Height != _Rects[b].Height) return _Rects[a].Height > _Rects[b].Height;
        if (_Rects[a].Width != _Rects[b].Width) return _Rects[a].Width > _Rects[b].Width;
        return _Names[a] < _Names[b];
    });
    _Rects[0].X = 0;
    _Rects[0].Y = 0;
    int shelfY = _Rects[0].Height + _Padding;
    int shelfX = 0;
    int shelfHeight = 0;
    for (int i : order) {
        Rect& r = _Rects[i];
        // With width 100 and padding 2, a sprite 60 wide leaves shelfX at 62; one 38 wide then
        // ends at 100 and still fits, one 39 wide opens a new shelf.
        if (shelfX > 0 && shelfX + r.Width > _Width) {
            shelfY += shelfHeight + _Padding;
            shelfX = 0;
            shelfHeight = 0;
        }
        r.X = shelfX;
        r.Y = shelfY;
        shelfX += r.Width + _Padding;
        shelfHeight = std::max(shelfHeight, r.Height);
    }
    _Height = shelfY + shelfHeight;
}

}  // namespace levelbake
