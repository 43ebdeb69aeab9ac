#pragma once
// A UI label: UTF-8 text with rich-text markup, laid out in the element's rectangle with word wrapping,
// a font size in canvas units and an alignment. It reports its measured size (for shrink-to-fit) and
// which link lies under a screen point.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() = default;
    /// Copies settings and text; the laid-out cache is rebuilt.
    Text(const Text& o);

    /// Font size in canvas units (default 36).
    float fontSize = 36.f;
    /// Where the text block sits in the rectangle (default centred).
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Whether colour and link tags are markup (default) or plain text.
    bool richText = true;
    /// Breaks lines at spaces (and between CJK characters) to fit the width.
    bool wordWrap = true;
    /// null: Font::Default().
    std::shared_ptr<Font> font;

    const std::string& text() const { return _Text; }
    void SetText(std::string text) { _Text = std::move(text); }

    /// The laid-out text's width and height in canvas units at the current settings.
    Vector2 textBounds() const;
    /// Width of the text on one line, without wrapping, in canvas units.
    float preferredWidth() const;
    /// The id of the link under a screen point, or "" when there is none.
    std::string FindLinkAt(Vector2 screen) const;
    /// Link ids in order of appearance.
    std::vector<std::string> linkIds() const;
    /// The visible characters (markup removed).
    std::u32string visibleText() const;
    /// Whether every visible character has a glyph in the font (no missing-glyph boxes).
    bool AllGlyphsAvailable() const;

    /// Laid-out character boxes in local coordinates (for hit tests and tests).
    struct GlyphBox {
        char32_t character;
        Rect box;
        int link;
    };
    std::vector<GlyphBox> glyphBoxes() const;

    void Draw(RenderDevice& device, float alpha) override;
    void AddToDigest(Digest& digest) const override;
    /// The rectangle and any text that overflows it.
    Rect drawnLocalRect() const override;

private:
    struct Run {
        std::u32string text;
        Color color;
        bool tagged = false;  // colour from markup; otherwise the label's colour
        int link = -1;
        float x = 0.f;  // local units from the rectangle's left
        float width = 0.f;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0.f;
        float top = 0.f;  // local units down from the rectangle's top
    };
    struct Layout {
        std::string key;
        std::vector<Line> lines;
        RichText parsed;
        float lineHeight = 0.f;
        float ascent = 0.f;
        Vector2 bounds;
        Vector2 offset;  // from the rect's top-left to the text block's top-left (x right, y down)
    };
    const Layout& GetLayout() const;
    /// The drawn block of a layout: its texture size in pixels and its place in local units.
    struct Block {
        int width = 1, height = 1;
        float x0 = 0.f, y0 = 0.f;  // pixels from the rectangle's top-left to the block's
        Rect local;
    };
    Block DrawnBlock(const Layout& layout) const;
    const Font* UsedFont() const;

    std::string _Text;
    mutable Layout _Layout;
    mutable std::shared_ptr<Texture> _Texture;
    mutable std::string _TextureKey;
};

}  // namespace engine
