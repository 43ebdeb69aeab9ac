/*
 * Reads a built scene file and its atlas and collects every rule the level breaks as a list of
 * messages. Check first tests what the scene data alone can tell, then loads the atlas and walks
 * the groups from top to bottom to find how much of each item stays uncovered. That same walk
 * places every sprite for PictureMeasures, which then rates how visible items are and finds
 * scenery that belongs to an item. Broken rules do not stop the run; only an unreadable scene or
 * atlas ends it early.
 */
#include "tools/levelcheck/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/render/BakedTexture.h"
#include "game/level/LocationSceneFile.h"
#include "tools/levelbake/HitMask.h"
#include "tools/levelbake/PngFile.h"
#include "tools/levelcheck/PictureMeasures.h"

namespace levelcheck {

using game::LocationSceneFile;
using levelbake::HitMask;
using Group = LocationSceneFile::GroupEntry;

namespace {
// Items alone are subject to the key, visibility and overlap rules; other groups matter as cover
// and as possible leftovers.
bool IsItem(const Group& g) {
    return g.Type == game::PhotoshopHog::GroupType::Item;
}

std::string Figure(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

LevelChecker::LevelChecker(Rules rules) : _Rules(std::move(rules)) {}

// `figures` is written only at the very end, so it stays untouched when the scene or the atlas
// cannot be read, but it is filled in when rules are broken.
std::vector<std::string> LevelChecker::Check(const std::string& sceneFile, Figures* figures) const {
    std::vector<std::string> failures;
    std::string error;
    std::optional<LocationSceneFile> file = LocationSceneFile::Read(sceneFile, "", error);
    if (!file) return {error};
    const LocationSceneFile& f = *file;
    // Messages fall back to the file path when the scene carries no location ID.
    const std::string level = f.LocationID.empty() ? sceneFile : f.LocationID;
    auto fail = [&](const std::string& what) { failures.push_back(level + ": " + what); };
    auto item = [](const Group& g) { return "item \"" + g.Name + "\": "; };

    if (f.Width <= 0 || f.Height <= 0 || f.Width != 2 * f.Height)
        fail("picture " + std::to_string(f.Width) + "x" + std::to_string(f.Height) +
             " is not twice as wide as high");

    // Keys and IDs.
    std::vector<int> items;
    std::set<std::string> keys;
    for (std::size_t i = 0; i < f.Groups.size(); ++i) {
        const Group& g = f.Groups[i];
        if (!IsItem(g)) continue;
        // Stored before the key is checked, so an item with a repeated key still counts towards
        // MinItems and is still measured. `items` holds indices into f.Groups.
        items.push_back(static_cast<int>(i));
        if (!keys.insert(g.Name).second) fail(item(g) + "key used by two items");
        // When Pairs is set, an ID may differ from the key.
        if (!f.Pairs && g.ID != g.Name) fail(item(g) + "ID \"" + g.ID + "\" differs from its key");
        if (!g.Collision) fail(item(g) + "has no hit area");
    }
    if (static_cast<int>(items.size()) < _Rules.MinItems)
        fail(std::to_string(items.size()) + " items, at least " + std::to_string(_Rules.MinItems) +
             " are needed");
    if (auto it = _Rules.RequiredItems.find(f.LocationID); it != _Rules.RequiredItems.end()) {
        for (const std::string& key : it->second)
            if (!keys.count(key)) fail("item \"" + key + "\": missing (the tutorials need it)");
    }

    // Hit rectangles inside the picture.
    const double hw = f.Width / 2.0, hh = f.Height / 2.0;
    // Parallel to f.Groups. A group without a collision, or with a rectangle that fails the test
    // below, keeps a default mask.
    std::vector<HitMask> areas(f.Groups.size());
    for (std::size_t i = 0; i < f.Groups.size(); ++i) {
        const Group& g = f.Groups[i];
        if (!g.Collision) continue;
        const engine::Rect& r = g.Collision->Rect;
        // Scene coordinates have their origin at the picture's centre, so a picture 2048 wide runs
        // from -1024 to 1024. Touching the edge is allowed; a rectangle without width or height is
        // not.
        if (r.x < -hw || r.y < -hh || r.x + r.width > hw || r.y + r.height > hh || r.width <= 0 ||
            r.height <= 0) {
            fail((IsItem(g) ? item(g) : "group \"" + g.Name + "\": ") +
                 "hit rectangle lies outside the picture");
            continue;
        }
        areas[i] = HitMask::FromCollision(*g.Collision, f.Width, f.Height);
    }

    // Atlas pixels, to know what each group draws.
    const std::string dir = std::filesystem::path(sceneFile).parent_path().string();
    int aw = 0, ah = 0;
    std::vector<std::uint8_t> atlas;
    // A baked atlas is used when the scene names one, otherwise the PNG. Both are looked up next
    // to the scene file, and both fill the same RGBA buffer.
    const bool haveAtlas = f.AtlasBaked.empty()
                               ? levelbake::PngFile::Read(dir + "/" + f.AtlasImage, aw, ah, atlas, error)
                               : engine::BakedTexture::Read(dir + "/" + f.AtlasBaked, aw, ah, atlas, error);
    // The remaining checks all need atlas pixels or sizes, so the failures found so far are
    // returned.
    if (!haveAtlas) {
        fail(error);
        return failures;
    }

    // Walk from the top of the drawing order down; `owner` keeps, per picture pixel, the topmost group
    // whose opaque pixels cover it.
    const int W = f.Width, H = f.Height;
    std::vector<int> owner(static_cast<std::size_t>(W) * H, -1);
    // The picture as drawn, for the measures: the background, then the groups in drawing order.
    std::vector<PictureMeasures::Group> drawn(f.Groups.size() + 1);
    if (const LocationSceneFile::SpriteEntry* bg = f.FindSprite(f.BackgroundSprite))
        drawn[0].Sprites.push_back({bg->X, bg->Y, bg->Width, bg->Height, 0, 0});
    drawn[0].Name = "background";
    for (int i = static_cast<int>(f.Groups.size()) - 1; i >= 0; --i) {
        const Group& g = f.Groups[i];
        // An item is tested before its own layers enter `owner`, so only groups drawn above it
        // count as cover.
        if (IsItem(g) && !areas[i].Empty()) {
            const HitMask& m = areas[i];
            int open = 0;
            std::map<int, int> coveredBy;
            for (int y = std::max(0, m.Top()); y < std::min(H, m.Top() + m.Height()); ++y) {
                for (int x = std::max(0, m.Left()); x < std::min(W, m.Left() + m.Width()); ++x) {
                    if (!m.AtPixel(x, y)) continue;
                    const int o = owner[static_cast<std::size_t>(y) * W + x];
                    if (o < 0)
                        ++open;
                    else
                        ++coveredBy[o];
                }
            }
            if (open < _Rules.MinVisibleArea) {
                std::string who;
                int most = 0;
                // Names the group that hides the most. With a hit area of 900 px², of which 600
                // lie under one group, `open` is 300; that is below the default 400, so the item
                // fails and that group is named. On a tie the lower group index wins.
                for (auto [o, n] : coveredBy)
                    if (n > most) most = n, who = f.Groups[o].Name;
                fail(item(g) + "only " + std::to_string(open) + " px² can be seen and tapped (needs " +
                     std::to_string(_Rules.MinVisibleArea) + ")" +
                     (who.empty() ? "" : "; covered by \"" + who + "\""));
            }
        }
        for (const LocationSceneFile::LayerEntry& l : g.Layers) {
            // Mask layers and layers without a sprite draw nothing themselves, so they neither
            // cover an item nor enter the measures.
            if (l.Sprite.empty() || l.Type == game::PhotoshopHog::LayerType::Mask) continue;
            const LocationSceneFile::SpriteEntry* s = f.FindSprite(l.Sprite);
            if (!s) {
                fail("group \"" + g.Name + "\": layer sprite \"" + l.Sprite + "\" is not in the atlas");
                continue;
            }
            const LocationSceneFile::SpriteEntry& r = *s;
            // Turns the layer's pivot position, centre origin and y up, into the sprite's top-left
            // pixel, y down. In a 2048x1024 picture, a 40x20 sprite with pivot 0.5, 0.5 at (100,
            // 50) gets left = 100 - 20 + 1024 = 1104 and top = 512 - (50 - 10) - 20 = 452.
            const int left = static_cast<int>(std::lround(l.Position.x - r.Pivot.x * r.Width + hw));
            const int top =
                static_cast<int>(std::lround(hh - (l.Position.y - r.Pivot.y * r.Height) - r.Height));
            drawn[static_cast<std::size_t>(i) + 1].Sprites.push_back(
                {r.X, r.Y, r.Width, r.Height, left, top});
            for (int v = 0; v < r.Height; ++v) {
                const int y = top + v;
                // Rows and columns outside the picture or the atlas are skipped, which keeps the
                // indices into `owner` and `atlas` in range.
                if (y < 0 || y >= H || r.Y + v < 0 || r.Y + v >= ah) continue;
                for (int u = 0; u < r.Width; ++u) {
                    const int x = left + u;
                    if (x < 0 || x >= W || r.X + u < 0 || r.X + u >= aw) continue;
                    const std::uint8_t a = atlas[(static_cast<std::size_t>(r.Y + v) * aw + r.X + u) * 4 + 3];
                    int& o = owner[static_cast<std::size_t>(y) * W + x];
                    // The first group to claim a pixel keeps it; since the walk runs downwards,
                    // that is the topmost one. Pixels at or below the threshold, such as soft
                    // shadows, hide nothing.
                    if (a > HitMask::AlphaThreshold && o < 0) o = i;
                }
            }
        }
    }

    // How much each item changes the picture, and scenery that is plainly part of one item.
    for (std::size_t i = 0; i < f.Groups.size(); ++i) {
        drawn[i + 1].Name = f.Groups[i].Name;
        drawn[i + 1].Item = IsItem(f.Groups[i]);
        drawn[i + 1].Area = areas[i];
    }
    const PictureMeasures measures(W, H, aw, ah, atlas, std::move(drawn));
    Figures measured;
    measured.Level = level;
    for (int i : items) {
        const Group& g = f.Groups[static_cast<std::size_t>(i)];
        const double dE = measures.MeanDeltaE(i + 1);
        const int area = areas[static_cast<std::size_t>(i)].Count();
        // With the default rules, a mean ΔE of 30 over 1600 px² gives 30 * 0.8 = 24.0 and fails,
        // while the same ΔE over 2500 px² gives 30.0 and passes.
        const double v = PictureMeasures::Visibility(dE, area);
        measured.Items.push_back({g.Name, v, dE, area});
        if (v < _Rules.MinVisibility)
            fail(item(g) + "visibility " + Figure(v) + " (mean ΔE " + Figure(dE) + " over " +
                 std::to_string(area) + " px²), needs " + Figure(_Rules.MinVisibility));
    }
    for (std::size_t i = 0; i < f.Groups.size(); ++i) {
        if (IsItem(f.Groups[i])) continue;
        const int o = measures.OwnerOfLeftover(static_cast<int>(i) + 1, _Rules.LeftoverShare);
        // OwnerOfLeftover answers with an index into the shifted list, or -1 when no item owns the
        // scenery.
        if (o > 0)
            fail("group \"" + f.Groups[i].Name + "\": lies mostly around item \"" +
                 measures.Groups()[o].Name +
                 "\" and stays when the item is found; make it a layer of the item");
    }
    double sum = 0.0;
    for (const Figures::Item& it : measured.Items) {
        sum += it.Visibility;
        // At the default threshold of 26, a visibility of 52 adds 0.5 and one of 13 adds 2. The
        // test keeps a visibility of 0 from dividing by zero.
        if (it.Visibility > 0) measured.Difficulty += _Rules.MinVisibility / it.Visibility;
    }
    measured.MeanVisibility = measured.Items.empty() ? 0.0 : sum / measured.Items.size();

    // Items stacked on each other.
    for (std::size_t a = 0; a < items.size(); ++a) {
        for (std::size_t b = a + 1; b < items.size(); ++b) {
            const HitMask& ma = areas[items[a]];
            const HitMask& mb = areas[items[b]];
            if (ma.Empty() || mb.Empty()) continue;
            const int x0 = std::max(ma.Left(), mb.Left()),
                      x1 = std::min(ma.Left() + ma.Width(), mb.Left() + mb.Width());
            const int y0 = std::max(ma.Top(), mb.Top()),
                      y1 = std::min(ma.Top() + ma.Height(), mb.Top() + mb.Height());
            if (x0 >= x1 || y0 >= y1) continue;
            int both = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) both += ma.AtPixel(x, y) && mb.AtPixel(x, y);
            const int smaller = std::min(ma.Count(), mb.Count());
            // Measured against the smaller mask, so a small item on a large one is still caught:
            // with 900 px² and 5000 px² the default limit is 90 px².
            if (both > _Rules.MaxOverlap * smaller)
                fail(item(f.Groups[items[a]]) + "overlaps item \"" + f.Groups[items[b]].Name + "\" by " +
                     std::to_string(both) + " px², more than " +
                     std::to_string(static_cast<int>(std::lround(_Rules.MaxOverlap * 100))) +
                     "% of the smaller");
        }
    }
    if (figures) *figures = std::move(measured);
    return failures;
}

}  // namespace levelcheck
