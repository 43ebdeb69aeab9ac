#pragma once
// Text rasterising through SDL_ttf: a list of font files tried glyph by glyph (DejaVu Sans first, then
// the CJK fonts), sizes opened on demand; a file after the first is not opened until a glyph is looked
// for in it. Text is measured and drawn in runs: consecutive characters that
// the same font provides.
//
// One Han character is drawn differently in Japanese, Korean, Simplified and Traditional Chinese. The
// default font follows the chosen HanGlyphs: with a regional choice it draws CJK text with the matching
// face of Noto Sans CJK (fonts-noto-cjk), then falls back to Droid Sans Fallback and Nanum Gothic.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// Which regional forms of Han characters the default font draws.
enum class HanGlyphs { Default, Japanese, Korean, SimplifiedChinese, TraditionalChinese };

class Font {
public:
    /// The engine's default font for the current HanGlyphs: DejaVu Sans, the regional face of Noto Sans
    /// CJK (not for Default), Droid Sans Fallback and Nanum Gothic, found under $DIFFGAME_FONTS,
    /// assets/fonts/ or the Debian font folders. A missing file is logged once with its package.
    static std::shared_ptr<Font> Default();
    /// The same families in bold (captions, titles): DejaVu Sans Bold, Noto Sans CJK Bold's regional
    /// face, Droid Sans Fallback, Nanum Gothic Bold. A label holding it keeps the Han forms it was given.
    static std::shared_ptr<Font> Bold();
    /// Chooses the Han forms of the default and bold fonts from now on (labels on the default font lay
    /// themselves out again).
    static void SetHanGlyphs(HanGlyphs glyphs);
    static HanGlyphs hanGlyphs();
    /// A font from files tried in order for each glyph; "file.ttc#2" names a face of a collection.
    static std::shared_ptr<Font> FromFiles(std::vector<std::string> paths);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Whether any file of the font has a glyph for this code point.
    bool HasGlyph(char32_t codepoint) const;
    /// The index of the first file providing the glyph (-1: none, the missing-glyph box is drawn).
    int FaceFor(char32_t codepoint) const;
    /// Advance width in pixels of a UTF-32 string at a pixel size.
    float Measure(const std::u32string& text, int pixelSize) const;
    /// Line height (ascent + descent + gap) and ascent in pixels at a size.
    float LineHeight(int pixelSize) const;
    float Ascent(int pixelSize) const;
    /// Draws text in `color` into `target` with its baseline-left at (x, baseline) (pixels, y down).
    void Draw(const std::u32string& text, int pixelSize, Color color, Texture& target, int x,
              int baseline) const;
    bool valid() const { return !_Paths.empty(); }
    const std::vector<std::string>& paths() const { return _Paths; }

private:
    Font() = default;
    struct Face;
    Face* Open(int faceIndex, int pixelSize) const;
    std::vector<std::string> _Paths;
    std::vector<int> _FaceIndex;        // face of each file (collections hold several)
    mutable std::vector<char> _Broken;  // files after the first are opened on first use; 1: that failed
    mutable std::vector<std::unique_ptr<Face>> _Open;
};

}  // namespace engine
