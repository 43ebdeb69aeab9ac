/*
 * Reads a built scene file back into a LocationFile and turns a group's stored collision into a
 * hit mask over picture pixels. Read loads the text and Parse copies the fields out, turning both
 * FieldError and the JSON library's exceptions into error text with no result. HitArea builds on
 * that: Parse has matched a Pixel mask's word count to its rectangle, and the picture's Width and
 * Height give the shift from centred world coordinates to top-left pixels.
 */
#include "tools/levelbake/LocationFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/TextFile.h"

namespace levelbake {

namespace {

using json = nlohmann::json;

struct FieldError {
    std::string text;
};

// Returns a reference into obj, so large arrays are not copied and the result is valid only while
// the document lives. If obj is not an object, find gives end() and the key is reported as
// missing.
const json& Field(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) throw FieldError{where + key + ": missing"};
    return *it;
}

int Int(const json& obj, const char* key, const std::string& where) {
    const json& v = Field(obj, key, where);
    if (!v.is_number_integer()) throw FieldError{where + key + ": expected a whole number"};
    return v.get<int>();
}

std::string Str(const json& obj, const char* key, const std::string& where) {
    const json& v = Field(obj, key, where);
    if (!v.is_string()) throw FieldError{where + key + ": expected a string"};
    return v.get<std::string>();
}

// Coordinates and sizes: finite and small enough that turning them into pixels (int) is defined.
double Num(const json& arr, std::size_t i, const std::string& where) {
    // The tests run left to right: the bounds test must come before arr[i], which does no range
    // check on a const array.
    if (!arr.is_array() || i >= arr.size() || !arr[i].is_number())
        throw FieldError{where + ": expected numbers"};
    const double v = arr[i].get<double>();
    // The limit of 1e9 lies below the largest 32-bit int, 2147483647, so the casts in Parse and
    // HitArea stay in range.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw FieldError{where + ": number out of range"};
    return v;
}

}  // namespace

std::optional<LocationFile> LocationFile::Read(const std::string& path, std::string& error) {
    const auto text = engine::TextFile::Read(path, engine::FileKinds::LevelFile, error);
    if (!text) {
        error = path + ": " + error;
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<LocationFile> LocationFile::Parse(const std::string& text, const std::string& path,
                                                std::string& error) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = path + ": not a JSON object";
        return std::nullopt;
    }
    LocationFile f;
    f.Path = path;
    try {
        if (Str(root, "Format", "") != "diffgame-location")
            throw FieldError{"Format: not a location scene file"};
        f.LocationID = Str(root, "LocationID", "");
        f.Width = Int(root, "Width", "");
        f.Height = Int(root, "Height", "");
        f.Pairs = root.value("Pairs", false);
        const json& atlas = Field(root, "Atlas", "");
        f.AtlasImage = Str(atlas, "Image", "Atlas.");
        if (atlas.contains("Baked")) f.AtlasBaked = Str(atlas, "Baked", "Atlas.");
        f.AtlasWidth = Int(atlas, "Width", "Atlas.");
        f.AtlasHeight = Int(atlas, "Height", "Atlas.");
        const json& sprites = Field(atlas, "Sprites", "Atlas.");
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const std::string where = "Atlas.Sprites[" + std::to_string(i) + "].";
            const json& s = sprites[i];
            SpriteRect r;
            const json& rect = Field(s, "Rect", where);
            // Rect is ordered x, y, width, height. The casts drop fractions, so 12.7 becomes 12.
            r.X = static_cast<int>(Num(rect, 0, where + "Rect"));
            r.Y = static_cast<int>(Num(rect, 1, where + "Rect"));
            r.Width = static_cast<int>(Num(rect, 2, where + "Rect"));
            r.Height = static_cast<int>(Num(rect, 3, where + "Rect"));
            // Without a Pivot the sprite keeps the default 0.5, 0.5, its centre.
            if (s.contains("Pivot")) {
                r.PivotX = Num(s["Pivot"], 0, where + "Pivot");
                r.PivotY = Num(s["Pivot"], 1, where + "Pivot");
            }
            // Sprites are keyed by name, so a repeated name keeps the last rectangle.
            f.Sprites[Str(s, "Name", where)] = r;
        }
        f.BackgroundSprite = Str(Field(root, "Background", ""), "Sprite", "Background.");
        const json& groups = Field(root, "Groups", "");
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            const json& g = groups[gi];
            std::string where = "Groups[" + std::to_string(gi) + "].";
            Group group;
            group.Name = Str(g, "Name", where);
            group.ID = Str(g, "ID", where);
            // Any other GroupType text is accepted and read as not an item.
            group.Item = Str(g, "GroupType", where) == "Item";
            const json& layers = Field(g, "Layers", where);
            for (std::size_t li = 0; li < layers.size(); ++li) {
                const std::string lw = where + "Layers[" + std::to_string(li) + "].";
                Layer layer;
                layer.Type = Str(layers[li], "Type", lw);
                layer.Name = layers[li].value("Name", std::string());
                // An absent or null Sprite leaves the name empty instead of failing, as mask
                // layers need.
                if (layers[li].contains("Sprite") && layers[li]["Sprite"].is_string())
                    layer.Sprite = layers[li]["Sprite"].get<std::string>();
                const json& pos = Field(layers[li], "Position", lw);
                layer.X = Num(pos, 0, lw + "Position");
                layer.Y = Num(pos, 1, lw + "Position");
                group.Layers.push_back(std::move(layer));
            }
            // A missing or null Collision leaves CollisionType empty, which HitArea takes as no
            // hit area.
            if (g.contains("Collision") && g["Collision"].is_object()) {
                const json& c = g["Collision"];
                const std::string cw = where + "Collision.";
                group.CollisionType = Str(c, "Type", cw);
                const json& rect = Field(c, "Rect", cw);
                group.RectX = Num(rect, 0, cw + "Rect");
                group.RectY = Num(rect, 1, cw + "Rect");
                group.RectW = Num(rect, 2, cw + "Rect");
                group.RectH = Num(rect, 3, cw + "Rect");
                group.MaskWidth = Int(c, "MaskWidth", cw);
                group.MaskLength = Int(c, "MaskLength", cw);
                // The mask fields must be present for a Box too, although their sizes are compared
                // only for Pixel.
                group.Mask = Field(c, "Mask", cw).get<std::vector<std::int32_t>>();
                // The mask has one bit per pixel, packed in 32-bit words and rounded up. A 39.5 by
                // 10 rectangle needs MaskWidth 40, MaskLength 400 and (400 + 31) / 32 = 13 words.
                // The product is taken in long long so that it cannot overflow int.
                if (group.CollisionType == "Pixel" &&
                    (group.MaskWidth != static_cast<long long>(std::ceil(group.RectW)) ||
                     group.MaskLength != static_cast<long long>(group.MaskWidth) *
                                             static_cast<long long>(std::ceil(group.RectH)) ||
                     group.Mask.size() != (static_cast<std::size_t>(group.MaskLength) + 31) / 32))
                    throw FieldError{cw + "Mask: size does not match the rectangle"};
            }
            f.Groups.push_back(std::move(group));
        }
    } catch (const FieldError& e) {
        error = path + ": " + e.text;
        return std::nullopt;
    } catch (const json::exception& e) {
        // Reached when a library conversion fails, for example when Pairs is not a boolean or Mask
        // is not an array.
        error = path + ": " + e.what();
        return std::nullopt;
    }
    return f;
}

HitMask LocationFile::HitArea(const Group& g) const {
    if (g.CollisionType.empty()) return HitMask();
    // World coordinates start at the picture's centre with y up, pixels at its top-left with y
    // down. In a 2048x1024 picture, a rectangle at (-100, 50) sized 40x20 gives left = 924 and top
    // = 512 - 50 - 20 = 442. floor rounds -0.5 to -1, where a plain cast would give 0.
    const int left = static_cast<int>(std::floor(g.RectX + Width / 2.0));
    const int top = static_cast<int>(std::floor(Height / 2.0 - g.RectY - g.RectH));
    const int w = static_cast<int>(std::ceil(g.RectW)), h = static_cast<int>(std::ceil(g.RectH));
    // w and h are the same rounded-up sizes that Parse compared with the mask, so the words match
    // this area.
    if (g.CollisionType == "Pixel") return HitMask::FromWords(left, top, w, h, g.Mask);
    // Any other non-empty type is treated as a box, with each pixel of the rounded-up rectangle
    // set.
    HitMask box(left, top, w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) box.Set(c, r, true);
    return box;
}

}  // namespace levelbake
