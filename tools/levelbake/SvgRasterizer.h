#pragma once
// Rasterises SVG artwork of one level with librsvg and cairo at one pixel per artwork unit, one element
// at a time. Files are parsed once and kept while the rasteriser lives.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tools/levelbake/RgbaImage.h"

namespace levelbake {

class SvgRasterizer {
public:
    /// Artwork of `width` x `height` pixels whose files live in `levelDir`.
    SvgRasterizer(std::string levelDir, int width, int height);
    ~SvgRasterizer();
    SvgRasterizer(const SvgRasterizer&) = delete;
    SvgRasterizer& operator=(const SvgRasterizer&) = delete;

    /// Renders element `element` of `file` (the whole file when empty) alone, clipped to the picture.
    /// With `crop` the result is cut to the pixels with any alpha; without it, it covers the whole picture.
    /// On failure returns none and sets `error` (no file, no such element, unreadable SVG, wrong size).
    std::optional<RgbaImage> Render(const std::string& file, const std::string& element, bool crop,
                                    std::string& error);

    /// Renders a whole SVG file at `scale` pixels per SVG unit, at its own width and height (rounded);
    /// none, with `error` naming the file, when it cannot be read or has no size.
    static std::optional<RgbaImage> RenderFile(const std::string& path, double scale, std::string& error);

    /// Position of `element` among the top-level elements of `file` (the SVG's drawing order), or -1 when
    /// it is not a top-level element or the file cannot be read.
    int TopLevelIndex(const std::string& file, const std::string& element);

private:
    struct Document;
    Document* Open(const std::string& file, std::string& error);

    std::string _LevelDir;
    int _Width;
    int _Height;
    std::map<std::string, std::unique_ptr<Document>> _Documents;
};

}  // namespace levelbake
