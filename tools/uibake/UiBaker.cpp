#include "tools/uibake/UiBaker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/TextFile.h"
#include "tools/levelbake/AtlasPacker.h"
#include "tools/levelbake/PngFile.h"
#include "tools/levelbake/RgbaImage.h"

namespace uibake {

namespace {

struct Entry {
    std::string Name;
    std::string File;
    float Border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in SVG units
    levelbake::RgbaImage Image;
};

bool Rasterise(const std::string& path, double scale, levelbake::RgbaImage& out, std::string& error) {
    GError* err = nullptr;
    GFile* gfile = g_file_new_for_path(path.c_str());
    RsvgHandle* handle = rsvg_handle_new_from_gfile_sync(gfile, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
    g_object_unref(gfile);
    if (!handle) {
        error = path + ": " + (err ? err->message : "cannot be read");
        if (err) g_error_free(err);
        return false;
    }
    rsvg_handle_set_dpi(handle, 96.0);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        error = path + ": the SVG needs a width and a height";
        g_object_unref(handle);
        return false;
    }
    out.Width = static_cast<int>(std::lround(w * scale));
    out.Height = static_cast<int>(std::lround(h * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.Width, out.Height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    const RsvgRectangle viewport{0, 0, w, h};
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        error = path + ": " + (err ? err->message : "cannot render");
        if (err) g_error_free(err);
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out.Pixels.assign(static_cast<std::size_t>(out.Width) * out.Height * 4, 0);
    for (int y = 0; y < out.Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < out.Width; ++x) {
            const std::uint32_t p = row[x];  // premultiplied ARGB
            const unsigned a = p >> 24;
            std::uint8_t* d = &out.Pixels[(static_cast<std::size_t>(y) * out.Width + x) * 4];
            if (a == 0) continue;
            d[0] = static_cast<std::uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
            d[1] = static_cast<std::uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
            d[2] = static_cast<std::uint8_t>(((p & 0xff) * 255 + a / 2) / a);
            d[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) error = path + ": cannot be written";
    return static_cast<bool>(f);
}

}  // namespace

bool UiBaker::Bake(const std::string& manifest, const std::string& outDir, std::string& error, Stats* stats) {
    const auto text = engine::TextFile::Read(manifest);
    if (!text) {
        error = manifest + ": cannot be read";
        return false;
    }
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
        if (e.File.empty() || e.File.find('/') != std::string::npos || e.File.find("..") != std::string::npos) {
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
        for (const Entry& other : entries)
            if (other.Name == e.Name) {
                error = where + ": name <" + e.Name + "> is used twice";
                return false;
            }
        if (!Rasterise((base / e.File).string(), scale, e.Image, error)) return false;
        if ((e.Border[0] + e.Border[2]) * scale > e.Image.Width || (e.Border[1] + e.Border[3]) * scale > e.Image.Height) {
            error = where + " <" + e.Name + ">: border: wider than the sprite";
            return false;
        }
        entries.push_back(std::move(e));
    }

    levelbake::AtlasPacker packer(1024, padding);
    for (const Entry& e : entries) packer.Add(e.Name, e.Image.Width, e.Image.Height);
    packer.Pack();
    const int aw = packer.Width(), ah = packer.Height();
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(aw) * ah * 4, 0);
    nlohmann::json sprites = nlohmann::json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const auto& p = packer.Placement(static_cast<int>(i));
        for (int y = 0; y < e.Image.Height; ++y)
            std::memcpy(&atlas[(static_cast<std::size_t>(p.Y + y) * aw + p.X) * 4],
                        &e.Image.Pixels[static_cast<std::size_t>(y) * e.Image.Width * 4],
                        static_cast<std::size_t>(e.Image.Width) * 4);
        nlohmann::json s = {{"name", e.Name},
                            {"x", p.X},
                            {"y", ah - (p.Y + e.Image.Height)},
                            {"width", e.Image.Width},
                            {"height", e.Image.Height}};
        if (e.Border[0] + e.Border[1] + e.Border[2] + e.Border[3] > 0.f)
            s["border"] = {std::round(e.Border[0] * scale), std::round(e.Border[1] * scale),
                           std::round(e.Border[2] * scale), std::round(e.Border[3] * scale)};
        sprites.push_back(std::move(s));
    }
    const nlohmann::json out = {{"texture", "ui.png"}, {"pixelsPerUnit", 100.0 * scale}, {"sprites", sprites}};

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    const std::string png = outDir + "/ui.png", json = outDir + "/ui.json";
    if (!levelbake::PngFile::Write(png + ".tmp", aw, ah, atlas, error)) return false;
    if (!WriteText(json + ".tmp", out.dump(1) + "\n", error)) return false;
    std::filesystem::rename(png + ".tmp", png, ec);
    if (!ec) std::filesystem::rename(json + ".tmp", json, ec);
    if (ec) {
        error = outDir + ": " + ec.message();
        return false;
    }
    if (stats) *stats = {static_cast<int>(entries.size()), aw, ah};
    return true;
}

}  // namespace uibake
