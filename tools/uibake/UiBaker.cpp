/*
 * Turns a JSON manifest of SVG sprites into one atlas image and a JSON description of where each
 * sprite lies. Bake first checks and rasterises the sprites into a list of entries, then packs
 * them, copies their pixels and writes both outputs. Entries keep manifest order, and their index
 * ties each one to its placement in the packer. Borders stay in SVG units until they are written,
 * while image sizes are already in pixels, so each comparison between the two needs the scale.
 */
#include "tools/uibake/UiBaker.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/TextFile.h"
#include "tools/levelbake/AtlasPacker.h"
#include "tools/levelbake/PngFile.h"
#include "tools/levelbake/RgbaImage.h"
#include "tools/levelbake/SvgRasterizer.h"

namespace uibake {

namespace {

// One sprite between loading and packing. Image holds pixels already rendered at the manifest's
// scale, while Border is still unscaled.
struct Entry {
    std::string Name;
    std::string File;
    float Border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in SVG units
    levelbake::RgbaImage Image;
};

// Binary mode keeps line ends as "\n" on every platform. One check after the write also covers a
// failed open, because output to a failed stream does nothing and leaves it failed.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) error = path + ": cannot be written";
    return static_cast<bool>(f);
}

}  // namespace

bool UiBaker::Bake(const std::string& manifest, const std::string& outDir, std::string& error, Stats* stats) {
    const auto text = engine::TextFile::Read(manifest, engine::FileKinds::ConfigFile, error);
    if (!text) {
        error = manifest + ": " + error;
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // reports together with a root that is not an object.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = manifest + ": not a JSON object";
        return false;
    }
    const double scale = j.value("scale", 1.0);
    const int padding = j.value("padding", 4);
    if (!(scale > 0.0 && scale <= 8.0)) {
        error = manifest + ": scale: must be above 0 and at most 8";
        return false;
    }
    if (!j.contains("sprites") || !j["sprites"].is_array() || j["sprites"].empty()) {
        error = manifest + ": sprites: missing or empty";
        return false;
    }
    const std::filesystem::path base = std::filesystem::path(manifest).parent_path();
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < j["sprites"].size(); ++i) {
        const auto& s = j["sprites"][i];
        const std::string where = manifest + ": sprites[" + std::to_string(i) + "]";
        Entry e;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string()) {
            error = where + ": needs a name and a file";
            return false;
        }
        e.Name = s["name"].get<std::string>();
        e.File = s["file"].get<std::string>();
        // Kit files are bare names beside the manifest.
        if (e.File.empty() || e.File.find('/') != std::string::npos ||
            e.File.find("..") != std::string::npos) {
            error = where + " <" + e.Name + ">: file: must be a file name beside the manifest";
            return false;
        }
        if (s.contains("border")) {
            const auto& b = s["border"];
            if (!b.is_array() || b.size() != 4) {
                error = where + " <" + e.Name + ">: border: must be [left, bottom, right, top]";
                return false;
            }
            for (int k = 0; k < 4; ++k) {
                if (!b[k].is_number() || b[k].get<float>() < 0.f) {
                    error = where + " <" + e.Name + ">: border: must be non-negative numbers";
                    return false;
                }
                e.Border[k] = b[k].get<float>();
            }
        }
        // Compares with the earlier entries only, so the message carries the index of the second
        // use of the name.
        for (const Entry& other : entries)
            if (other.Name == e.Name) {
                error = where + ": name <" + e.Name + "> is used twice";
                return false;
            }
        std::optional<levelbake::RgbaImage> image =
            levelbake::SvgRasterizer::RenderFile((base / e.File).string(), scale, error);
        if (!image) return false;
        e.Image = std::move(*image);
        // Opposite borders together must fit in the sprite, compared in pixels. At scale 2, left
        // and right borders of 56 units need (56 + 56) * 2 = 224 pixels of width; exactly 224
        // passes.
        if ((e.Border[0] + e.Border[2]) * scale > e.Image.Width ||
            (e.Border[1] + e.Border[3]) * scale > e.Image.Height) {
            error = where + " <" + e.Name + ">: border: wider than the sprite";
            return false;
        }
        entries.push_back(std::move(e));
    }

    levelbake::AtlasPacker packer(1024, padding);
    // Sprites are added in the order of entries, because Placement(i) below is matched to
    // entries[i] by index.
    for (const Entry& e : entries) packer.Add(e.Name, e.Image.Width, e.Image.Height);
    packer.Pack();
    const int aw = packer.Width(), ah = packer.Height();
    // Four bytes per pixel, all zero at the start, so the gaps between sprites stay fully
    // transparent.
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(aw) * ah * 4, 0);
    nlohmann::json sprites = nlohmann::json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const auto& p = packer.Placement(static_cast<int>(i));
        // Copied row by row, since a row of the atlas is aw pixels long and a sprite's row only as
        // long as its own width.
        for (int y = 0; y < e.Image.Height; ++y)
            std::memcpy(&atlas[(static_cast<std::size_t>(p.Y + y) * aw + p.X) * 4],
                        &e.Image.Pixels[static_cast<std::size_t>(y) * e.Image.Width * 4],
                        static_cast<std::size_t>(e.Image.Width) * 4);
        // Placements count rows from the top of the atlas, but the written y is the sprite's lower
        // edge counted from the bottom. With ah 512, p.Y 8 and a height of 100, y is 512 - 108 =
        // 404.
        nlohmann::json s = {{"name", e.Name},
                            {"x", p.X},
                            {"y", ah - (p.Y + e.Image.Height)},
                            {"width", e.Image.Width},
                            {"height", e.Image.Height}};
        // Borders cannot be negative here, so a sum of 0 means all four are 0 and the key is left
        // out. Otherwise they are written as whole pixels: 3.3 units at scale 2 become 7.
        if (e.Border[0] + e.Border[1] + e.Border[2] + e.Border[3] > 0.f)
            s["border"] = {std::round(e.Border[0] * scale), std::round(e.Border[1] * scale),
                           std::round(e.Border[2] * scale), std::round(e.Border[3] * scale)};
        sprites.push_back(std::move(s));
    }
    const nlohmann::json out = {
        {"texture", "ui.png"}, {"pixelsPerUnit", 100.0 * scale}, {"sprites", sprites}};

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    const std::string png = outDir + "/ui.png", json = outDir + "/ui.json";
    // Both temporary files are complete before the first rename, so a failed write leaves the
    // previous atlas and description in place.
    if (!levelbake::PngFile::Write(png + ".tmp", aw, ah, atlas, error)) return false;
    if (!WriteText(json + ".tmp", out.dump(1) + "\n", error)) return false;
    std::filesystem::rename(png + ".tmp", png, ec);
    if (!ec) std::filesystem::rename(json + ".tmp", json, ec);
    if (ec) {
        error = outDir + ": " + ec.message();
        return false;
    }
    // Filled only on success; after a failure the caller's stats keep their old values.
    if (stats) *stats = {static_cast<int>(entries.size()), aw, ah};
    return true;
}

}  // namespace uibake
