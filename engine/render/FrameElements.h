#pragma once
// What a frame will show, taken before it is drawn: the state that concerns the whole frame (screen,
// cameras, modal still) and the parts that change on their own (each renderer as one camera sees it,
// each UI graphic), each with its identity, a digest of how it draws and the screen rectangle it draws
// into. Two of them tell a window which rectangle of the screen differs, so a frame in which a button
// wobbles redraws the button's corner and not the screen.

#include <cstdint>
#include <vector>

#include "engine/core/Digest.h"
#include "engine/core/Math.h"

namespace engine {

class FrameElements {
public:
    /// Device pixels, y down; right and bottom edges outside. Empty when x1 <= x0 or y1 <= y0.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
        void Unite(const PixelBox& o);
        bool operator==(const PixelBox&) const = default;
    };

    /// Starts a new frame of this screen size (pixels).
    void Reset(int width, int height);
    /// State that concerns the whole frame: any change to it redraws everything.
    Digest& whole() { return _Whole; }
    /// Adds a part: `key` and `view` name it (a renderer and the camera it is seen through; a graphic and
    /// null), `digest` covers everything that changes how it draws and `bounds` (screen pixels, y up) is
    /// where it can draw. Parts are added in drawing order.
    void Add(const void* key, const void* view, std::uint64_t digest, const Rect& bounds);
    /// A digest of the whole frame: the whole-frame state and every part with its place in the order.
    std::uint64_t value() const;
    std::size_t size() const { return _Parts.size(); }

    /// The box of the screen that differs between `before` and now. False when all of it must be drawn
    /// again: the screen size or whole-frame state differs, parts kept from `before` are drawn in another
    /// order, or a part was added twice. True with an empty box when nothing differs.
    bool ChangedSince(const FrameElements& before, PixelBox& changed) const;

private:
    struct Part {
        const void* key;
        const void* view;
        std::uint64_t digest;
        PixelBox box;
        std::size_t order;
    };
    int _Width = 0, _Height = 0;
    Digest _Whole;
    std::vector<Part> _Parts;
    mutable std::vector<Part> _Sorted;  // the parts by identity, made when compared
    mutable bool _SortedValid = false;
    const std::vector<Part>& SortedParts() const;
};

}  // namespace engine
