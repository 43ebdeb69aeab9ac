/*
 * Finds screen pixels that reach a given group by trying points of its world rectangle and asking
 * the world which group lies there. Both finders hand NearestOnGrid a test that projects a world
 * point to the screen, rounds it to a whole pixel and projects that pixel back through Hits.
 * FindTapPoint demands a hit in both worlds and only records whether the pixels are inside the
 * cameras; FindTapPointIn works on one world and rejects pixels outside its camera.
 */
#include "game/scenes/TapPoints.h"

#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "game/level/HogGroup.h"
#include "game/level/HogWorld.h"

namespace game {

namespace {

using engine::Vector2;

// Whether tapping the whole pixel `screen` in `world` reaches `group`.
bool Hits(const HogWorld& world, const engine::Camera& camera, const HogGroup* group, Vector2 screen) {
    // Rounding can move the point off a thin group or onto a neighbour, so the whole pixel is
    // tested and not the exact projection.
    const Vector2 p{std::round(screen.x), std::round(screen.y)};
    return world.GetHogGroupAtWorld(camera.ScreenToWorldPoint({p.x, p.y, 0.f}).XY()) == group;
}

// Of a 24 x 24 grid of points over `r`, the one nearest its centre for which `at` gives a value.
template <typename T, typename At>
std::optional<T> NearestOnGrid(const engine::Rect& r, At at) {
    const Vector2 centre = r.center();
    const int steps = 24;
    std::optional<T> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
            // Samples lie at cell centres: for x = 0 and width 240 they are 5, 15 and so on to
            // 235, so 115 and 125 are the nearest to the centre, 120.
            const Vector2 p{r.x + r.width * (static_cast<float>(i) + 0.5f) / steps,
                            r.y + r.height * (static_cast<float>(j) + 0.5f) / steps};
            const float d = (p - centre).SqrMagnitude();
            // Spares the call of `at` for points no nearer than the best; on a tie the first one
            // found stays.
            if (d >= bestDistance) continue;
            if (auto value = at(p)) {
                best = std::move(value);
                bestDistance = d;
            }
        }
    return best;
}

}  // namespace

bool InsideCamera(const engine::Camera& camera, Vector2 p) {
    const engine::Rect r = camera.pixelRect();
    // The upper edges are excluded: a camera at x = 0 with width 1080 takes 1079 but not 1080.
    return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
}

std::optional<TapPoint> FindTapPoint(const HogWorld& w1, const engine::Camera& c1, const HogWorld& w2,
                                     const engine::Camera& c2, const std::string& key) {
    HogGroup* g1 = w1.GetItem(key);
    HogGroup* g2 = w2.GetItem(key);
    if (!g1 || !g2 || !g1->HasCollision()) return std::nullopt;
    // One world point serves both pictures: it comes from the first group's rectangle and is
    // projected through each camera.
    return NearestOnGrid<TapPoint>(g1->WorldRect(), [&](Vector2 p) -> std::optional<TapPoint> {
        const Vector2 s1 = c1.WorldToScreenPoint({p.x, p.y, 0.f}).XY();
        const Vector2 s2 = c2.WorldToScreenPoint({p.x, p.y, 0.f}).XY();
        if (!Hits(w1, c1, g1, s1) || !Hits(w2, c2, g2, s2)) return std::nullopt;
        TapPoint t;
        t.Screen1 = {std::round(s1.x), std::round(s1.y)};
        t.Screen2 = {std::round(s2.x), std::round(s2.y)};
        t.Visible1 = InsideCamera(c1, t.Screen1);
        t.Visible2 = InsideCamera(c2, t.Screen2);
        return t;
    });
}

std::optional<Vector2> FindTapPointIn(const HogWorld& world, const engine::Camera& camera,
                                      const std::string& key, const std::function<bool(Vector2)>& usable) {
    HogGroup* group = world.GetItem(key);
    if (!group || !group->HasCollision()) return std::nullopt;
    return NearestOnGrid<Vector2>(group->WorldRect(), [&](Vector2 p) -> std::optional<Vector2> {
        const Vector2 s = camera.WorldToScreenPoint({p.x, p.y, 0.f}).XY();
        const Vector2 pixel{std::round(s.x), std::round(s.y)};
        if (!InsideCamera(camera, pixel) || !Hits(world, camera, group, pixel) || !usable(pixel))
            return std::nullopt;
        return pixel;
    });
}

}  // namespace game
