/*
 * Turns SVG artwork into straight RGBA pixels: one element or all of a level's file, or any file
 * at a chosen scale. Render gets the parsed document from Open, which loads it on first use and
 * caches it by file name, then checks the id, measures the ink, draws into a cairo surface and
 * copies the pixels out. Open reads a file twice, with librsvg for drawing and with pugixml for
 * repeated ids and top-level positions. RenderFile uses neither the cache nor the level's size.
 */
#include "tools/levelbake/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <set>

namespace levelbake {

// One cached file. It owns one reference to the librsvg handle and drops it when the rasteriser's
// map is destroyed.
struct SvgRasterizer::Document {
    RsvgHandle* handle = nullptr;
    std::set<std::string> duplicateIds;   // ids that more than one element carries
    std::map<std::string, int> topLevel;  // id of each child of the root -> its position
    ~Document() {
        if (handle) g_object_unref(handle);
    }
};

namespace {

// Opens an SVG file; no external references are followed: artwork must be self-contained.
RsvgHandle* OpenHandle(const std::string& path, std::string& error) {
    // The caller owns the returned handle and must unref it. The GFile is needed only while
    // loading, so it is released before the result is looked at.
    GError* err = nullptr;
    GFile* gfile = g_file_new_for_path(path.c_str());
    RsvgHandle* handle = rsvg_handle_new_from_gfile_sync(gfile, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
    g_object_unref(gfile);
    if (!handle) {
        error = path + ": " + (err ? err->message : "cannot be read");
        if (err) g_error_free(err);
        return nullptr;
    }
    // Physical units such as mm or in need a resolution to become pixels; at 96 dpi, 1in is 96
    // pixels, as in CSS.
    rsvg_handle_set_dpi(handle, 96.0);
    return handle;
}

// The pixels [x0, x1) x [y0, y1) of a cairo surface as straight RGBA rows.
void CopyStraight(const unsigned char* data, int stride, int x0, int y0, int x1, int y1, std::uint8_t* out) {
    for (int y = y0; y < y1; ++y) {
        // Rows are found by stride, in bytes, because cairo may pad them; the output has no
        // padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = x0; x < x1; ++x) {
            // Cairo keeps premultiplied native-endian ARGB; files want straight RGBA.
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Dividing by alpha undoes the premultiplication, and adding a / 2 rounds to nearest:
            // a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The clamp only matters
            // if a channel is larger than its alpha. Alpha 255 needs no change, and alpha 0 would
            // divide by zero, so its colour is set to black.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            } else if (a == 0) {
                r = g = b = 0;
            }
            *out++ = static_cast<std::uint8_t>(r);
            *out++ = static_cast<std::uint8_t>(g);
            *out++ = static_cast<std::uint8_t>(b);
            *out++ = static_cast<std::uint8_t>(a);
        }
    }
}

}  // namespace

SvgRasterizer::SvgRasterizer(std::string levelDir, int width, int height)
    : _LevelDir(std::move(levelDir)), _Width(width), _Height(height) {}

// Defined here rather than in the header because destroying the map's unique_ptr values needs the
// complete Document type.
SvgRasterizer::~SvgRasterizer() = default;

// Returns a pointer owned by `_Documents`, valid while the rasteriser lives. Failed loads are not
// cached, so a later call tries again and sets `error` again.
SvgRasterizer::Document* SvgRasterizer::Open(const std::string& file, std::string& error) {
    if (auto it = _Documents.find(file); it != _Documents.end()) return it->second.get();
    const std::string path = _LevelDir + "/" + file;
    RsvgHandle* handle = OpenHandle(path, error);
    if (!handle) return nullptr;
    gdouble w = 0, h = 0;
    // Sizes are compared after rounding, so a width of 1023.6 matches a level 1024 wide. A file
    // without an intrinsic pixel size skips the check and is fitted to the level's viewport when
    // rendered.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) &&
        (std::lround(w) != _Width || std::lround(h) != _Height)) {
        error = path + ": the artwork is " + std::to_string(std::lround(w)) + "x" +
                std::to_string(std::lround(h)) + ", the level is " + std::to_string(_Width) + "x" +
                std::to_string(_Height);
        // No Document owns the handle yet, so this path has to release it by hand.
        g_object_unref(handle);
        return nullptr;
    }
    auto doc = std::make_unique<Document>();
    doc->handle = handle;
    // librsvg resolves an id used twice to the first element, which is rarely the layer meant.
    pugi::xml_document xml;
    // If pugixml cannot parse the file, both tables stay empty and the document is still returned:
    // Render then reports no duplicates and TopLevelIndex gives -1.
    if (xml.load_file(path.c_str(), pugi::parse_default & ~pugi::parse_doctype)) {
        std::set<std::string> seen;
        for (pugi::xpath_node n : xml.select_nodes("//*[@id]")) {
            const std::string id = n.node().attribute("id").value();
            if (!seen.insert(id).second) doc->duplicateIds.insert(id);
        }
        int index = 0;
        // Elements without an id advance the index too, so it is a true position: for a defs
        // without id followed by a g with id "a", "a" gets 1. Text and comments are not counted.
        // emplace keeps the first position of a repeated id.
        for (pugi::xml_node child : xml.document_element().children()) {
            if (child.type() != pugi::node_element) continue;
            if (const char* id = child.attribute("id").value(); *id) doc->topLevel.emplace(id, index);
            ++index;
        }
    }
    Document* raw = doc.get();
    _Documents.emplace(file, std::move(doc));
    return raw;
}

// The message from Open is dropped, so -1 alone does not tell an unreadable file from an element
// that is missing or nested deeper.
int SvgRasterizer::TopLevelIndex(const std::string& file, const std::string& element) {
    std::string error;
    Document* doc = Open(file, error);
    if (!doc) return -1;
    auto it = doc->topLevel.find(element);
    return it == doc->topLevel.end() ? -1 : it->second;
}

std::optional<RgbaImage> SvgRasterizer::Render(const std::string& file, const std::string& element, bool crop,
                                               std::string& error) {
    Document* doc = Open(file, error);
    if (!doc) return std::nullopt;
    const std::string path = _LevelDir + "/" + file;
    // librsvg takes ids in the form "#name"; an empty `id` stands for the whole document from here
    // on.
    const std::string id = element.empty() ? std::string() : "#" + element;
    if (doc->duplicateIds.count(element)) {
        error = path + ": id \"" + element + "\" is used by more than one element";
        return std::nullopt;
    }
    if (!id.empty() && !rsvg_handle_has_sub(doc->handle, id.c_str())) {
        error = path + ": no element \"" + element + "\"";
        return std::nullopt;
    }
    // The viewport has the level's size for measuring and for drawing, so the ink rectangle and
    // the drawn element share the same coordinates.
    const RsvgRectangle viewport{0, 0, static_cast<double>(_Width), static_cast<double>(_Height)};

    // Render only the element's ink area (with a margin for antialiasing), clipped to the picture.
    int x0 = 0, y0 = 0, x1 = _Width, y1 = _Height;
    if (crop) {
        RsvgRectangle ink{}, logical{};
        GError* err = nullptr;
        if (!rsvg_handle_get_geometry_for_layer(doc->handle, id.empty() ? nullptr : id.c_str(), &viewport,
                                                &ink, &logical, &err)) {
            error = path + ": " + (err ? err->message : "cannot measure") +
                    (id.empty() ? "" : " (" + element + ")");
            if (err) g_error_free(err);
            return std::nullopt;
        }
        // Rounds outward and adds 2 pixels on each side: ink from x = 10.3 with width 5.2 gives x0
        // = 10 - 2 = 8 and x1 = 16 + 2 = 18. An element wholly off the picture leaves no area and
        // yields an empty image, not an error.
        x0 = std::max(0, static_cast<int>(std::floor(ink.x)) - 2);
        y0 = std::max(0, static_cast<int>(std::floor(ink.y)) - 2);
        x1 = std::min(_Width, static_cast<int>(std::ceil(ink.x + ink.width)) + 2);
        y1 = std::min(_Height, static_cast<int>(std::ceil(ink.y + ink.height)) + 2);
        if (x1 <= x0 || y1 <= y0) return RgbaImage{};
    }
    const int w = x1 - x0, h = y1 - y0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // Moves picture pixel (x0, y0) to the surface's corner, so the surface only has to be as large
    // as the cropped area.
    cairo_translate(cr, -x0, -y0);
    GError* err = nullptr;
    const gboolean ok = id.empty() ? rsvg_handle_render_document(doc->handle, cr, &viewport, &err)
                                   : rsvg_handle_render_layer(doc->handle, cr, id.c_str(), &viewport, &err);
    cairo_destroy(cr);
    if (!ok) {
        error =
            path + ": " + (err ? err->message : "cannot render") + (id.empty() ? "" : " (" + element + ")");
        if (err) g_error_free(err);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo requires a flush before pixels are read directly, so that pending drawing has reached
    // memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    // Opaque bounding box (any alpha) of what was drawn.
    int bx0 = 0, by0 = 0, bx1 = w, by1 = h;
    if (crop) {
        // The box starts inside out, so the first pixel with alpha sets all four sides. If none is
        // found, bx1 stays 0 and the image counts as empty. bx1 and by1 are exclusive.
        bx0 = w, by0 = h, bx1 = 0, by1 = 0;
        for (int y = 0; y < h; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                if (row[x] >> 24) {
                    bx0 = std::min(bx0, x);
                    bx1 = std::max(bx1, x + 1);
                    by0 = std::min(by0, y);
                    by1 = std::max(by1, y + 1);
                }
            }
        }
        if (bx1 <= bx0) {
            cairo_surface_destroy(surface);
            return RgbaImage{};
        }
    }
    RgbaImage img;
    // The box is relative to the surface, so the crop origin is added back: x0 = 8 with the first
    // inked column at 2 puts Left at 10.
    img.Left = x0 + bx0;
    img.Top = y0 + by0;
    img.Width = bx1 - bx0;
    img.Height = by1 - by0;
    img.Pixels.resize(static_cast<std::size_t>(img.Width) * img.Height * 4);
    CopyStraight(data, stride, bx0, by0, bx1, by1, img.Pixels.data());
    cairo_surface_destroy(surface);
    return img;
}

// Loads the file anew on each call and releases the handle once drawn. Left and Top stay 0.
std::optional<RgbaImage> SvgRasterizer::RenderFile(const std::string& path, double scale,
                                                   std::string& error) {
    RsvgHandle* handle = OpenHandle(path, error);
    if (!handle) return std::nullopt;
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        error = path + ": the SVG needs a width and a height";
        g_object_unref(handle);
        return std::nullopt;
    }
    RgbaImage img;
    // Rounded to the nearest pixel: 33 units at scale 0.5 are 16.5 and become 17. The viewport
    // stays in SVG units, because cairo_scale already does the enlarging.
    img.Width = static_cast<int>(std::lround(w * scale));
    img.Height = static_cast<int>(std::lround(h * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.Width, img.Height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    const RsvgRectangle viewport{0, 0, w, h};
    GError* err = nullptr;
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        error = path + ": " + (err ? err->message : "cannot render");
        if (err) g_error_free(err);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_surface_flush(surface);
    img.Pixels.resize(static_cast<std::size_t>(img.Width) * img.Height * 4);
    CopyStraight(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), 0, 0,
                 img.Width, img.Height, img.Pixels.data());
    cairo_surface_destroy(surface);
    return img;
}

}  // namespace levelbake
