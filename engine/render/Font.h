#pragma once
// Text rasterising through SDL_ttf: a list of font files tried glyph by glyph (DejaVu Sans first, then
// Droid Sans Fallback for Chinese and Japanese, then Nanum Gothic for Korean), sizes opened on demand. Text
// is measured and drawn in runs: consecutive characters that the same font provides.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    /// The engine's default font: DejaVu Sans, Droid Sans Fallback and Nanum Gothic, found under
    /// $DIFFGAME_FONTS, assets/fonts/ or the Debian font folders. Logs an error naming the paths tried
    /// when none is found (text then draws nothing).
    static std::shared_ptr<Font> Default();
    /// The same families in bold (captions, titles): DejaVu Sans Bold, Droid Sans Fallback, Nanum Gothic
    /// Bold.
    static std::shared_ptr<Font> Bold();
    /// A font from files tried in order for each glyph.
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
    mutable std::vector<std::unique_ptr<Face>> _Open;
};

}  // namespace engine
