/*
 * Records the parts of a frame in drawing order and works out which rectangle differs from another
 * frame. Reset starts a frame, Add turns each part's bounds into a pixel box, and ChangedSince
 * walks both frames' parts sorted by identity, uniting the boxes of those added, removed or
 * altered. The sorted copy is made on demand and dropped by Reset and Add.
 */
#include "engine/render/FrameElements.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// A pixel of slack on each side: texture filtering and the devices' rounding of edges.
constexpr int kMargin = 1;

// Compares key and view only, so two parts of which neither comes first are the same part,
// whatever their digests and boxes.
bool ByIdentity(const auto& a, const auto& b) {
    return std::pair(a.key, a.view) < std::pair(b.key, b.view);
}

}  // namespace

void FrameElements::PixelBox::Unite(const PixelBox& o) {
    if (o.empty()) return;
    // Without this case the default corner at 0, 0 would be taken in, stretching the result to the
    // screen's corner.
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

void FrameElements::Reset(int width, int height) {
    _Width = width, _Height = height;
    _Whole = Digest();
    _Parts.clear();
    _SortedValid = false;
}

void FrameElements::Add(const void* key, const void* view, std::uint64_t digest, const Rect& bounds) {
    PixelBox box;
    // NaN or infinite corners (a degenerate transform) count as the whole screen.
    if (!(bounds.width > 0.f && bounds.height > 0.f)) {
        // NaN fails the comparisons above and so lands here. A plain zero or negative size keeps
        // the empty box: the part is recorded but adds no area.
        if (std::isnan(bounds.width) || std::isnan(bounds.height)) box = {0, 0, _Width, _Height};
    } else if (std::isfinite(bounds.xMin()) && std::isfinite(bounds.xMax()) && std::isfinite(bounds.yMin()) &&
               std::isfinite(bounds.yMax())) {
        const auto clampX = [&](float v) { return static_cast<int>(std::clamp(v, 0.f, float(_Width))); };
        const auto clampY = [&](float v) { return static_cast<int>(std::clamp(v, 0.f, float(_Height))); };
        // Flips y up to y down and rounds outwards. On a screen 100 high, y from 10 to 20 becomes
        // rows 80 to 90, and 79 to 91 with the margin. Clamping comes before the cast, so huge
        // values cannot overflow an int.
        box = {clampX(std::floor(bounds.xMin()) - kMargin),
               clampY(std::floor(_Height - bounds.yMax()) - kMargin),
               clampX(std::ceil(bounds.xMax()) + kMargin),
               clampY(std::ceil(_Height - bounds.yMin()) + kMargin)};
    } else {
        box = {0, 0, _Width, _Height};
    }
    _Parts.push_back({key, view, digest, box, _Parts.size()});
    _SortedValid = false;
}

std::uint64_t FrameElements::value() const {
    Digest d = _Whole;
    d.Add(_Width), d.Add(_Height);
    // Boxes are not included, so a part that moves shows here only through its own digest.
    for (const Part& p : _Parts) d.Add(p.key), d.Add(p.view), d.Add(p.digest);
    return d.value();
}

const std::vector<FrameElements::Part>& FrameElements::SortedParts() const {
    if (!_SortedValid) {
        _Sorted = _Parts;
        std::sort(_Sorted.begin(), _Sorted.end(),
                  [](const Part& a, const Part& b) { return ByIdentity(a, b); });
        _SortedValid = true;
    }
    return _Sorted;
}

bool FrameElements::ChangedSince(const FrameElements& before, PixelBox& changed) const {
    changed = {};
    // On a false return `changed` may be empty or half built, so callers must test the result
    // before using the box.
    if (_Width != before._Width || _Height != before._Height || _Whole.value() != before._Whole.value())
        return false;
    const std::vector<Part>& now = SortedParts();
    const std::vector<Part>& then = before.SortedParts();
    // Equal identities are neighbours after sorting. A part present twice could not be paired with
    // its counterpart.
    const auto twice = [](const std::vector<Part>& parts) {
        return std::adjacent_find(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
                   return !ByIdentity(a, b) && !ByIdentity(b, a);
               }) != parts.end();
    };
    if (twice(now) || twice(then)) return false;
    // Parts on both sides, as (order now, order then): drawn in the same order they must be, or a part
    // that did not change could now cover one it was under.
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    std::size_t i = 0, j = 0;
    while (i < now.size() || j < then.size()) {
        if (j == then.size() || (i < now.size() && ByIdentity(now[i], then[j]))) {
            changed.Unite(now[i++].box);
        } else if (i == now.size() || ByIdentity(then[j], now[i])) {
            changed.Unite(then[j++].box);
        } else {
            if (now[i].digest != then[j].digest || !(now[i].box == then[j].box)) {
                // Both boxes are needed: the old one to clear what was there, the new one to draw
                // it.
                changed.Unite(now[i].box);
                changed.Unite(then[j].box);
            }
            kept.emplace_back(now[i].order, then[j].order);
            ++i, ++j;
        }
    }
    // Sorted by the order now, the earlier orders must rise too. Swapping two parts gives (0,1),
    // (1,0) and fails; removing the middle one of three gives (0,0), (1,2) and passes.
    std::sort(kept.begin(), kept.end());
    for (std::size_t k = 1; k < kept.size(); ++k)
        if (kept[k].second < kept[k - 1].second) return false;
    return true;
}

}  // namespace engine
