/*
 * Turns one level record and its artwork into three files: a PNG atlas, the same pixels as a baked
 * texture, and a scene file that describes them. Bake reads and checks the record, renders the
 * layers, gives the drawn ones a place in the packer and derives the groups' hit masks. Placements
 * are known only after packing, so copying pixels and writing sprite entries come afterwards. The
 * background is atlas index 0 throughout. The files are written under temporary names and renamed
 * last.
 */
#include "tools/levelbake/LevelBaker.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/BakedTexture.h"
#include "game/level/LocationSceneFile.h"
#include "game/localization/LocalizedString.h"
#include "game/profile/LanguageType.h"
#include "tools/levelbake/AtlasPacker.h"
#include "tools/levelbake/HitMask.h"
#include "tools/levelbake/LevelRecord.h"
#include "tools/levelbake/PngFile.h"
#include "tools/levelbake/SvgRasterizer.h"

namespace levelbake {

namespace fs = std::filesystem;

namespace {

constexpr int kAtlasPadding = 2;

// Record points into the level record that Bake holds, so that record must stay unchanged while
// these exist. A mask layer keeps its image too, for the hit mask and for its position.
struct BakedLayer {
    const LevelRecord::Layer* Record = nullptr;
    RgbaImage Image;
    int Sprite = -1;  // atlas index; -1 for a mask layer
    int SortingOrder = 0;
};

struct BakedGroup {
    const LevelRecord::Group* Record = nullptr;
    std::vector<BakedLayer> Layers;
    std::optional<HitMask> Mask;
    LevelRecord::CollisionType Collision = LevelRecord::CollisionType::None;
};

std::string Source(const LevelRecord::Layer& l) {
    return l.SourceElement.empty() ? l.SourceFile : l.SourceFile + "#" + l.SourceElement;
}

// One names entry per item of the record, in the record's order: its names in every language. With a
// names file, an item without names, a gap in a language and a row for no item are warnings (the level
// tests fail on them for shipped levels); a level without one has no names.
std::vector<game::LocalizedString> ItemNames(const LevelRecord& rec,
                                             const std::vector<game::LocalizedString>& names,
                                             const std::string& namesFile) {
    constexpr int kLanguages = static_cast<int>(game::LanguageType::Count);
    std::map<std::string, const game::LocalizedString*> byKey;
    // The first row wins when an ID occurs twice, as emplace leaves an existing key alone. The map
    // points into names, which must not change meanwhile.
    for (const game::LocalizedString& row : names) byKey.emplace(row.ID, &row);
    std::vector<game::LocalizedString> rows;
    if (names.empty()) return rows;
    std::set<std::string> keys;
    for (const LevelRecord::Group& g : rec.Groups) {
        if (g.Type != LevelRecord::GroupType::Item) continue;
        keys.insert(g.Name);
        const auto it = byKey.find(g.Name);
        if (it == byKey.end()) {
            // Such an item gets no row at all, so the result can be shorter than the list of
            // items.
            engine::Log::Warning(namesFile + ": no names for item <" + g.Name + ">");
            continue;
        }
        std::vector<std::string> texts = it->second->Names;
        // Brings the row to exactly one text per language: a short row is filled up with empty
        // texts, which the loop then reports, and the loop cannot index past the end.
        texts.resize(kLanguages);
        for (int l = 0; l < kLanguages; ++l)
            if (texts[static_cast<std::size_t>(l)].empty())
                engine::Log::Warning(namesFile + ": no " +
                                     game::LanguageTypeName(static_cast<game::LanguageType>(l)) +
                                     " name for item <" + g.Name + ">");
        game::LocalizedString row(g.Name);
        row.Names = std::move(texts);
        rows.push_back(std::move(row));
    }
    for (const game::LocalizedString& row : names)
        if (!keys.count(row.ID))
            engine::Log::Warning(namesFile + ": <" + row.ID + "> is not an item of the level");
    return rows;
}

// Writes to a temporary name and renames, so a failed bake leaves nothing half written.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Without the flush, data of a failed write, such as on a full disk, could still sit in the
    // buffer and the failure would show only when the stream closes, after the check.
    out.flush();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

// Returns false with error set on failure; gaps in the item names are only warnings. stats may be
// null and is filled only on success. Nothing is written to outDir until the whole level has been
// rendered, so a fault in the record or the artwork leaves an earlier bake in place.
bool LevelBaker::Bake(const std::string& levelJson, const std::string& outDir, std::string& error,
                      Stats* stats) {
    std::optional<LevelRecord> rec = LevelRecord::Read(levelJson, error);
    if (!rec) return false;
    const fs::path levelDir = fs::path(levelJson).parent_path();
    const std::string id = rec->Name;
    // The record in levels/park/level.json must be named park. A bare file name has no folder to
    // compare with and skips this.
    if (!levelDir.empty() && levelDir.filename() != id) {
        error = levelJson + ": Name \"" + id + "\" differs from the level folder \"" +
                levelDir.filename().string() + "\"";
        return false;
    }
    // The name becomes part of the output file names, so separators, dots and spaces are kept out
    // here.
    for (char c : id) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            error = levelJson + ": Name \"" + id + "\" may hold only lower-case letters, digits and _";
            return false;
        }
    }
    // The items' names in every language, beside the level's record (names.json, the text-table form).
    std::vector<game::LocalizedString> names;
    const fs::path namesPath = (levelDir.empty() ? fs::path(".") : levelDir) / "names.json";
    // The names file is optional, but one with problems stops the bake, and the first problem is
    // the one reported.
    if (fs::exists(namesPath)) {
        std::vector<std::string> problems;
        names = game::LocalizedString::ReadTable(namesPath.string(), problems);
        if (!problems.empty()) {
            error = problems.front();
            return false;
        }
    }
    const int W = rec->Width, H = rec->Height;
    SvgRasterizer raster(levelDir.empty() ? "." : levelDir.string(), W, H);
    AtlasPacker packer(W, kAtlasPadding);

    auto fail = [&](const LevelRecord::Group& g, const LevelRecord::Layer* l, const std::string& what) {
        error = levelJson + ": group \"" + g.Name + "\"" +
                (l ? ": layer \"" + l->Name + "\" (" + Source(*l) + ")" : std::string()) + ": " + what;
        return false;
    };

    // The background: the first group, the whole picture.
    const LevelRecord::Group& bgGroup = rec->Groups.front();
    const LevelRecord::Layer& bgLayer = bgGroup.Layers.front();
    std::string why;
    std::optional<RgbaImage> background =
        raster.Render(bgLayer.SourceFile, bgLayer.SourceElement, false, why);
    if (!background) return fail(bgGroup, &bgLayer, why);
    // Has to be the first Add: the packer puts index 0 at the top-left, and the code below uses 0
    // for the background. The space reserved is W x H, so the image must cover the whole picture.
    packer.Add(bgLayer.Name, W, H);

    std::vector<BakedGroup> groups;
    // Runs on across groups, so a later group is drawn over an earlier one: a first group with
    // shadow and image takes 1 and 2, the next group's image takes 3.
    int sorting = 1;
    // The game draws in the record's order, the artwork's preview in the SVG's; a difference is worth a
    // warning (levelcheck then judges what it hides).
    std::map<std::string, std::pair<int, std::string>> lastDrawn;  // file -> (top-level index, group name)
    for (std::size_t gi = 1; gi < rec->Groups.size(); ++gi) {
        const LevelRecord::Group& g = rec->Groups[gi];
        BakedGroup bg;
        bg.Record = &g;
        // Drawing order inside a group: shadow, image, cover; the mask is never drawn.
        static const LevelRecord::LayerType kOrder[] = {
            LevelRecord::LayerType::Shadow, LevelRecord::LayerType::Image, LevelRecord::LayerType::Cover,
            LevelRecord::LayerType::Mask};
        for (LevelRecord::LayerType type : kOrder) {
            const LevelRecord::Layer* l = g.Find(type);
            if (!l) continue;
            std::optional<RgbaImage> img = raster.Render(l->SourceFile, l->SourceElement, true, why);
            if (!img) return fail(g, l, why);
            if (img->Empty()) return fail(g, l, "draws nothing inside the picture");
            BakedLayer bl;
            bl.Record = l;
            bl.Image = std::move(*img);
            if (type != LevelRecord::LayerType::Mask) {
                if (const int at = raster.TopLevelIndex(l->SourceFile, l->SourceElement); at >= 0) {
                    auto& [before, beforeGroup] = lastDrawn[l->SourceFile];
                    // before is the highest top-level index met so far in this source file and is
                    // never lowered. With 3, 7, 5, 6 both 5 and 6 are reported against the group
                    // of 7. An empty beforeGroup marks a file not met yet.
                    if (!beforeGroup.empty() && at < before)
                        engine::Log::Warning(levelJson + ": group \"" + g.Name + "\": layer \"" + l->Name +
                                             "\" is drawn after group \"" + beforeGroup +
                                             "\" in the game but before it in " + l->SourceFile);
                    if (at > before || beforeGroup.empty()) {
                        before = at;
                        beforeGroup = g.Name;
                    }
                }
                bl.Sprite = packer.Add(l->Name, bl.Image.Width, bl.Image.Height);
                bl.SortingOrder = sorting++;
            }
            bg.Layers.push_back(std::move(bl));
        }
        bg.Collision = g.GroupCollision();
        if (bg.Collision != LevelRecord::CollisionType::None) {
            // A mask layer decides alone where to tap; without one the image does. Shadow and
            // cover never add to the area.
            const auto maskType = g.Find(LevelRecord::LayerType::Mask) ? LevelRecord::LayerType::Mask
                                                                       : LevelRecord::LayerType::Image;
            for (const BakedLayer& bl : bg.Layers) {
                if (bl.Record->Type != maskType) continue;
                HitMask mask = HitMask::FromAlpha(bl.Image);
                if (mask.Empty()) return fail(g, bl.Record, "no pixel is opaque enough to tap");
                // A drawn mask says exactly where to tap; a mask taken from the picture also takes taps
                // inside the item's outline (the middle of a wheel, the inside of a frame).
                if (maskType == LevelRecord::LayerType::Image) mask.FillEnclosedHoles();
                bg.Mask = std::move(mask);
            }
        }
        groups.push_back(std::move(bg));
    }
    // Comes after the last Add; the atlas size and the placements are read only from here on.
    packer.Pack();

    // Atlas pixels.
    const int AW = packer.Width(), AH = packer.Height();
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(AW) * AH * 4, 0);
    auto blit = [&](const RgbaImage& img, int index) {
        const AtlasPacker::Rect& r = packer.Placement(index);
        // Copied row by row, because a row of the atlas is AW pixels long and one of the image
        // img.Width. Widening to size_t first keeps the byte offset from overflowing int in a
        // large atlas.
        for (int y = 0; y < img.Height; ++y)
            std::memcpy(&atlas[(static_cast<std::size_t>(r.Y + y) * AW + r.X) * 4],
                        &img.Pixels[static_cast<std::size_t>(y) * img.Width * 4],
                        static_cast<std::size_t>(img.Width) * 4);
    };
    blit(*background, 0);
    for (const BakedGroup& g : groups)
        for (const BakedLayer& l : g.Layers)
            if (l.Sprite >= 0) blit(l.Image, l.Sprite);

    // Scene file.
    game::LocationSceneFile file;
    file.Builder = "levelbake 1";
    file.LocationID = id;
    file.Width = W;
    file.Height = H;
    file.Pairs = rec->Pairs;
    file.AtlasImage = id + ".png";
    file.AtlasBaked = id + ".tex";
    file.AtlasWidth = AW;
    file.AtlasHeight = AH;
    // Goes from pixels counted from the top-left to units from the picture's centre, y up. In a
    // 512 x 256 picture a 30 x 30 image at left 100, top 40 gives x 115 - 256 = -141 and y 128 -
    // 40 - 15 = 73. Dividing by 2.0 keeps the half of an odd size.
    auto centre = [&](const RgbaImage& img) {
        return engine::Vector3{static_cast<float>(img.Left + img.Width / 2.0 - W / 2.0),
                               static_cast<float>(H / 2.0 - img.Top - img.Height / 2.0), 0.f};
    };
    auto sprite = [&](const std::string& name, int index) {
        const AtlasPacker::Rect& r = packer.Placement(index);
        file.Sprites.push_back({name, r.X, r.Y, r.Width, r.Height, {0.5f, 0.5f}});
    };
    sprite(bgLayer.Name, 0);
    file.BackgroundSprite = bgLayer.Name;
    file.BackgroundPosition = centre(*background);
    int items = 0;
    for (const BakedGroup& g : groups) {
        const LevelRecord::Group& r = *g.Record;
        if (r.Type == LevelRecord::GroupType::Item) ++items;
        game::LocationSceneFile::GroupEntry o;
        o.Name = r.Name;
        o.ID = r.ID;
        o.Type = r.Type;
        o.Difficulty = r.Difficulty;
        o.Variant = r.Variant;
        for (const BakedLayer& l : g.Layers) {
            game::LocationSceneFile::LayerEntry lo;
            lo.Type = l.Record->Type;
            lo.Name = l.Record->Name;
            if (l.Sprite >= 0) {
                lo.Sprite = l.Record->Name;
                sprite(l.Record->Name, l.Sprite);
            }
            lo.Position = centre(l.Image);
            lo.SortingOrder = l.SortingOrder;
            lo.Material = l.Record->Material;
            lo.MaterialName = l.Record->MaterialName;
            o.Layers.push_back(std::move(lo));
        }
        if (g.Mask) {
            const HitMask& m = *g.Mask;
            game::LocationSceneFile::CollisionEntry c;
            c.Type = g.Collision;
            // Holds the corner with the lowest x and y, unlike the layers' centres: a 30 x 30 mask
            // at left 100, top 40 in a 512 x 256 picture gives x -156 and y 128 - 40 - 30 = 58.
            // HitMask::FromCollision turns this back into pixels, so the two must change together.
            c.Rect = engine::Rect(static_cast<float>(m.Left() - W / 2),
                                  static_cast<float>(H / 2 - m.Top() - m.Height()),
                                  static_cast<float>(m.Width()), static_cast<float>(m.Height()));
            // A Box is fully described by its rectangle; only a Pixel shape needs the stored
            // words.
            if (g.Collision == LevelRecord::CollisionType::Pixel) {
                c.MaskWidth = m.Width();
                c.MaskLength = m.Length();
                c.Mask = m.Words();
            }
            o.Collision = std::move(c);
        }
        file.Groups.push_back(std::move(o));
    }
    file.ItemNames = ItemNames(*rec, names, namesPath.string());
    const std::string text = file.ToText();

    std::error_code ec;
    fs::create_directories(outDir, ec);
    const std::string base = (fs::path(outDir) / id).string();
    const std::string files[3] = {base + ".png", base + ".tex", base + ".level.json"};
    // The chain stops at the first failure, so error keeps that message. All three files must be
    // written before the first is renamed.
    bool ok = PngFile::Write(files[0] + ".tmp", AW, AH, atlas, error) &&
              engine::BakedTexture::Write(files[1] + ".tmp", AW, AH, atlas, error) &&
              WriteText(files[2] + ".tmp", text, error);
    for (const std::string& f : files) {
        if (ok) {
            fs::rename(f + ".tmp", f, ec);
            if (ec) {
                error = f + ": " + ec.message();
                ok = false;
            }
        }
        // Runs on success and on failure; after a successful rename there is nothing left under
        // the temporary name.
        fs::remove(f + ".tmp", ec);
    }
    if (!ok) {
        // The sprite rectangles in the scene file fit only the atlas made with it, so a failure
        // here clears all three names, including files already renamed and those of an earlier
        // bake.
        for (const std::string& f : files) fs::remove(f, ec);
        return false;
    }
    if (stats) *stats = Stats{static_cast<int>(groups.size()), items, AW, AH};
    return true;
}

}  // namespace levelbake
