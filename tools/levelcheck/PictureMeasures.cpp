/*
 * Rebuilds parts of a level's picture from atlas sprites and measures what single groups
 * contribute to it. Compose paints a rectangle of the picture, with one group left out if asked;
 * MeanDeltaE paints an item's area with and without the item and averages the colour difference,
 * which Visibility then weighs by size. The colour helpers take sRGB bytes to CIELAB and compare
 * them with CIEDE2000. OwnerOfLeftover works on sprite alpha alone and needs no painted picture.
 */
#include "tools/levelcheck/PictureMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace levelcheck {

namespace {

struct Lab {
    double L, a, b;
};

// Undoes the sRGB curve for a channel value from 0 to 255. Values up to 10 (10 / 255 = 0.039) fall
// on the straight part, and 11 (0.043) is the first on the power curve.
double Linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Cube root with a straight line near black, where the root would be too steep. Both branches meet
// at t = 216 / 24389: the root gives 6 / 29 and the line (8 + 16) / 116, both 0.2069.
double LabF(double t) {
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

// sRGB (D65) to CIELAB.
Lab ToLab(const std::uint8_t c[3]) {
    // Built once, on the first call, so converting a pixel needs no pow for its three channels.
    static const std::array<double, 256> lin = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = Linear(i);
        return t;
    }();
    const double r = lin[c[0]], g = lin[c[1]], b = lin[c[2]];
    // Dividing x and z by the D65 white point makes white come out as 1 on all three axes, hence L
    // = 100 with a and b at about 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE2000(const Lab& p, const Lab& q) {
    constexpr double pi = std::numbers::pi;
    auto deg = [](double r) { return r * 180.0 / pi; };
    auto rad = [](double d) { return d * pi / 180.0; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cm = (c1 + c2) / 2.0;
    const double cm7 = std::pow(cm, 7.0);
    // Stretches the a axis for dull colours: g is 0.5 for greys, so a grows by half, and it nears
    // 0 as chroma rises.
    const double g = 0.5 * (1.0 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0.0;
    // Takes the short way round the hue circle: from 350 to 10 the raw -340 becomes 20. A grey has
    // no hue, so the hue difference stays 0 when either chroma is zero.
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
    const double Lm = (p.L + q.L) / 2.0, Cm = (c1p + c2p) / 2.0;
    // The mean hue also follows the short way: 350 and 10 average to 0, not 180. With a grey the
    // plain sum is kept, which equals the other colour's hue because a grey's hue is 0.
    double hm = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            hm /= 2.0;
        else
            hm = (h1 + h2 < 360.0) ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hm - 30.0)) + 0.24 * std::cos(rad(2.0 * hm)) +
                     0.32 * std::cos(rad(3.0 * hm + 6.0)) - 0.20 * std::cos(rad(4.0 * hm - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hm - 275.0) / 25.0, 2.0));
    const double cm7p = std::pow(Cm, 7.0);
    const double rc = 2.0 * std::sqrt(cm7p / (cm7p + std::pow(25.0, 7.0)));
    // Lightness differences count fully at a mean L of 50 and less towards black and white, where
    // sl reaches about 1.75.
    const double sl = 1.0 + 0.015 * (Lm - 50.0) * (Lm - 50.0) / std::sqrt(20.0 + (Lm - 50.0) * (Lm - 50.0));
    const double sc = 1.0 + 0.045 * Cm, sh = 1.0 + 0.015 * Cm * t;
    // Couples chroma and hue differences for blues; dTheta peaks at a mean hue of 275 degrees and
    // fades quickly on both sides.
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace

// `groups` must be in drawing order, bottom first: Compose paints them in that order, and the
// other methods take indices into this list.
PictureMeasures::PictureMeasures(int width, int height, int atlasWidth, int atlasHeight,
                                 const std::vector<std::uint8_t>& atlas, std::vector<Group> groups)
    : _Width(width),
      _Height(height),
      _AtlasWidth(atlasWidth),
      _AtlasHeight(atlasHeight),
      _Atlas(atlas),
      _Groups(std::move(groups)) {}

double PictureMeasures::DeltaE2000Lab(double l1, double a1, double b1, double l2, double a2, double b2) {
    // The namespace has to be spelled out, because inside the class the plain name finds the
    // member that takes bytes.
    return levelcheck::DeltaE2000(Lab{l1, a1, b1}, Lab{l2, a2, b2});
}

double PictureMeasures::DeltaE2000(const std::uint8_t a[3], const std::uint8_t b[3]) {
    return levelcheck::DeltaE2000(ToLab(a), ToLab(b));
}

// Fills `rgb` with the area from (x0, y0) up to but not including (x1, y1), three floats a pixel,
// starting from black. A `skip` of -1 leaves out no group.
void PictureMeasures::Compose(int x0, int y0, int x1, int y1, int skip, std::vector<float>& rgb) const {
    const int w = x1 - x0;
    rgb.assign(static_cast<std::size_t>(w) * (y1 - y0) * 3, 0.0f);
    for (std::size_t gi = 0; gi < _Groups.size(); ++gi) {
        if (static_cast<int>(gi) == skip) continue;
        for (const Placed& s : _Groups[gi].Sprites) {
            // Clips the sprite to the area, to its own size and to the atlas. With Left 100, Width
            // 50, AtlasX 1000 and an atlas 1024 wide, columns stop before 100 + 1024 - 1000 = 124.
            const int sx0 = std::max({x0, s.Left, s.Left - s.AtlasX}),
                      sx1 = std::min({x1, s.Left + s.Width, s.Left + _AtlasWidth - s.AtlasX});
            const int sy0 = std::max({y0, s.Top, s.Top - s.AtlasY}),
                      sy1 = std::min({y1, s.Top + s.Height, s.Top + _AtlasHeight - s.AtlasY});
            for (int y = sy0; y < sy1; ++y) {
                const std::uint8_t* src =
                    &_Atlas[(static_cast<std::size_t>(s.AtlasY + y - s.Top) * _AtlasWidth + s.AtlasX + sx0 -
                             s.Left) *
                            4];
                float* dst = &rgb[(static_cast<std::size_t>(y - y0) * w + sx0 - x0) * 3];
                for (int x = sx0; x < sx1; ++x, src += 4, dst += 3) {
                    const float a = src[3] / 255.0f;
                    if (a <= 0.0f) continue;
                    // Blends straight alpha over what is there: 100 at half alpha over 200 gives
                    // 150. Floats keep rounding errors from piling up across layers.
                    for (int c = 0; c < 3; ++c) dst[c] += (src[c] - dst[c]) * a;
                }
            }
        }
    }
}

// The factor is 1 for 2500 px², a 50x50 square, and grows with the side length, not the area: 625
// px² gives 0.5 and 10000 px² gives 2.
double PictureMeasures::Visibility(double meanDeltaE, int area) {
    return meanDeltaE * std::sqrt(std::max(0, area) / 2500.0);
}

double PictureMeasures::MeanDeltaE(int item) const {
    const levelbake::HitMask& m = _Groups[static_cast<std::size_t>(item)].Area;
    if (m.Empty()) return 0.0;
    const int x0 = std::max(0, m.Left()), x1 = std::min(_Width, m.Left() + m.Width());
    const int y0 = std::max(0, m.Top()), y1 = std::min(_Height, m.Top() + m.Height());
    if (x0 >= x1 || y0 >= y1) return 0.0;
    std::vector<float> with, without;
    // Groups above the item are painted in both pictures, so a pixel they cover completely adds a
    // difference of 0 and lowers the mean.
    Compose(x0, y0, x1, y1, -1, with);
    Compose(x0, y0, x1, y1, item, without);
    double sum = 0.0;
    int n = 0;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!m.AtPixel(x, y)) continue;
            // Both buffers cover only the clipped box, so the index is relative to (x0, y0),
            // matching the layout Compose writes.
            const std::size_t i = (static_cast<std::size_t>(y - y0) * (x1 - x0) + x - x0) * 3;
            const std::uint8_t a[3] = {byte(with[i]), byte(with[i + 1]), byte(with[i + 2])};
            const std::uint8_t b[3] = {byte(without[i]), byte(without[i + 1]), byte(without[i + 2])};
            sum += DeltaE2000(a, b);
            ++n;
        }
    }
    return n ? sum / n : 0.0;
}

// Returns the index of the item that holds more than `share` of the scenery's ink near it, or -1.
// Ink is summed alpha, so faint pixels weigh less.
int PictureMeasures::OwnerOfLeftover(int scenery, double share) const {
    const Group& g = _Groups[static_cast<std::size_t>(scenery)];
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<std::pair<int, Box>> near;
    for (std::size_t i = 0; i < _Groups.size(); ++i) {
        const levelbake::HitMask& m = _Groups[i].Area;
        if (!_Groups[i].Item || m.Empty()) continue;
        // Half the size is added on every side, doubling the box: Left 100 with Width 40 reaches
        // from 80 to 160.
        const int gx = m.Width() / 2, gy = m.Height() / 2;
        near.push_back({static_cast<int>(i), Box{m.Left() - gx, m.Top() - gy, m.Left() + m.Width() + gx,
                                                 m.Top() + m.Height() + gy}});
    }
    double total = 0.0;
    std::vector<double> inside(near.size(), 0.0);
    for (const Placed& s : g.Sprites) {
        for (int v = 0; v < s.Height; ++v) {
            const int y = s.Top + v;
            if (y < 0 || y >= _Height || s.AtlasY + v >= _AtlasHeight) continue;
            for (int u = 0; u < s.Width; ++u) {
                const int x = s.Left + u;
                if (x < 0 || x >= _Width || s.AtlasX + u >= _AtlasWidth) continue;
                const std::uint8_t a =
                    _Atlas[(static_cast<std::size_t>(s.AtlasY + v) * _AtlasWidth + s.AtlasX + u) * 4 + 3];
                if (!a) continue;
                total += a;
                for (std::size_t k = 0; k < near.size(); ++k) {
                    const Box& b = near[k].second;
                    // Boxes may overlap, so one pixel can count for several items.
                    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) inside[k] += a;
                }
            }
        }
    }
    if (total <= 0.0) return -1;
    const auto best = std::max_element(inside.begin(), inside.end());
    // The end test comes first because `inside` is empty when there are no items. For 1000 opaque
    // pixels and a share of 0.75, more than 750 must lie in the box.
    if (best == inside.end() || *best <= share * total) return -1;
    // Scenery larger than the item (a pond under a duck, a fence behind a horse) makes sense alone.
    const int owner = near[static_cast<std::size_t>(best - inside.begin())].first;
    // Dividing by 255 turns the ink into a number of fully opaque pixels, comparable with the
    // item's hit area in px².
    if (total / 255.0 > _Groups[static_cast<std::size_t>(owner)].Area.Count()) return -1;
    return owner;
}

}  // namespace levelcheck
