/*
 * Lays a label out in screen pixels, paints it into a texture and draws that as one rectangle.
 * GetLayout parses, wraps, splits lines into runs and aligns them, and caches the result under a
 * key of its inputs; the queries and Draw all build on it. Layout y grows downwards from the
 * rectangle's top while local y grows upwards, hence the subtractions from yMax, and dividing by
 * PixelScale returns to local units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Digest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace engine {

namespace {

bool IsCjk(char32_t c) {
    // A line may break before or after any character in these ranges, without a space. They
    // include Hangul syllables and full-width forms.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
    // 0x3000 is the ideographic space. Newline is left out because GetLayout handles it as a
    // forced break.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Screen pixels per local unit of the label (canvas scale times the element's own scales).
float PixelScale(const Text& t) {
    if (!t.gameObject()) return 1.f;
    const float s = std::fabs(t.transform().lossyScale().y);
    // Callers divide by this value, so a scale near zero falls back to 1.
    return s > 1e-4f ? s : 1.f;
}

}  // namespace

// Copies the settings but not the cached layout or texture, so the copy builds its own on first
// use.
Text::Text(const Text& o)
    : Graphic(o),
      fontSize(o.fontSize),
      alignment(o.alignment),
      richText(o.richText),
      wordWrap(o.wordWrap),
      font(o.font),
      _Text(o._Text) {}

const Font* Text::UsedFont() const {
    if (font) return font.get();
    return Font::Default().get();
}

// The reference points at the label's own cache, and a later call with changed inputs overwrites
// it.
const Text::Layout& Text::GetLayout() const {
    const RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->size() : Vector2{0.f, 0.f};
    const float ps = PixelScale(*this);
    // Size 20 at scale 1.5 is laid out with a 30-pixel font; the lower bound keeps tiny labels at
    // one pixel.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * ps)));
    // Lists what the layout depends on. The scale appears beside px because two scales can round
    // to the same font size yet give different wrap widths. The label's own colour is absent,
    // since runs store tag colours only.
    const std::string key = _Text + '\x1f' + std::to_string(px) + ':' + std::to_string(size.x) + ':' +
                            std::to_string(size.y) + ':' + std::to_string(static_cast<int>(alignment)) +
                            (wordWrap ? "w" : "n") + (richText ? "r" : "p") + std::to_string(ps) +
                            std::to_string(reinterpret_cast<std::uintptr_t>(UsedFont()));
    if (key == _Layout.key) return _Layout;
    Layout L;
    L.key = key;
    L.parsed = RichText::Parse(_Text, richText);
    const Font* f = UsedFont();
    // Without a usable font the parsed text is still cached, so linkIds works, but there are no
    // lines and Draw returns early.
    if (!f || !f->valid()) {
        _Layout = std::move(L);
        return _Layout;
    }
    L.lineHeight = f->LineHeight(px);
    L.ascent = f->Ascent(px);
    // The huge limit switches wrapping off when it is disabled or the rectangle has no width.
    const float maxWidth = wordWrap && size.x > 0.f ? size.x * ps : 1e30f;
    const std::u32string& text = L.parsed.text;

    // Break into lines of character ranges.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    // Trailing spaces do not count, so a word still fits when only the space after it would stick
    // out.
    auto width = [&](std::size_t a, std::size_t b) {
        while (b > a && IsSpace(text[b - 1])) --b;
        return f->Measure(text.substr(a, b - a), px);
    };
    // npos means that the current line has no token yet. The first token is therefore accepted at
    // any width, and an overlong word overflows instead of leaving an empty line before it.
    std::size_t lastBreak = std::u32string::npos;
    while (i < text.size()) {
        if (text[i] == U'\n') {
            ranges.emplace_back(lineStart, i);
            lineStart = ++i;
            lastBreak = std::u32string::npos;
            continue;
        }
        // The next token: a word with its trailing spaces, or one CJK character.
        std::size_t j = i;
        if (IsCjk(text[j])) {
            ++j;
        } else {
            while (j < text.size() && !IsSpace(text[j]) && text[j] != U'\n' && !IsCjk(text[j])) ++j;
        }
        while (j < text.size() && IsSpace(text[j])) ++j;
        if (j == i) ++j;
        // With a limit of 100, if "one two" measures 90 and "one two three" 150, the range closes
        // at index 8 and "three" opens the next line.
        if (lastBreak != std::u32string::npos && width(lineStart, j) > maxWidth) {
            ranges.emplace_back(lineStart, i);
            lineStart = i;
        }
        lastBreak = j;
        i = j;
    }
    // Added unconditionally, so empty text yields one empty line and a final newline yields an
    // empty last line.
    ranges.emplace_back(lineStart, text.size());

    float maxLine = 0.f;
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        auto [a, b] = ranges[li];
        while (b > a && IsSpace(text[b - 1])) --b;
        Line line;
        line.top = static_cast<float>(li) * L.lineHeight;
        float x = 0.f;
        std::size_t k = a;
        while (k < b) {
            std::size_t e = k + 1;
            // Compares with the run's first character. Checking has_value first makes the
            // dereferences valid: if one colour is present, so is the other.
            auto same = [&](std::size_t m) {
                return L.parsed.links[m] == L.parsed.links[k] &&
                       L.parsed.colors[m].has_value() == L.parsed.colors[k].has_value() &&
                       (!L.parsed.colors[m] || *L.parsed.colors[m] == *L.parsed.colors[k]);
            };
            while (e < b && same(e)) ++e;
            Run run;
            run.text = text.substr(k, e - k);
            run.tagged = L.parsed.colors[k].has_value();
            if (run.tagged) run.color = *L.parsed.colors[k];
            run.link = L.parsed.links[k];
            run.x = x;
            run.width = f->Measure(run.text, px);
            x += run.width;
            line.runs.push_back(std::move(run));
            k = e;
        }
        line.width = x;
        maxLine = std::max(maxLine, x);
        L.lines.push_back(std::move(line));
    }
    L.bounds = {maxLine, static_cast<float>(L.lines.size()) * L.lineHeight};
    const float W = size.x * ps, H = size.y * ps;
    const int a = static_cast<int>(alignment);
    // Relies on the enum listing three columns per row, top row first: value 5 gives column 2 and
    // row 1, which is right-aligned and vertically centred.
    const int col = a % 3, row = a / 3;
    for (auto& line : L.lines) {
        // Negative when a line is wider than the rectangle, so centred text spills equally on both
        // sides. The horizontal shift goes into the runs, the vertical one into offset.
        const float dx = col == 0 ? 0.f : col == 1 ? (W - line.width) * 0.5f : W - line.width;
        for (auto& r : line.runs) r.x += dx;
    }
    L.offset = {0.f, row == 0 ? 0.f : row == 1 ? (H - L.bounds.y) * 0.5f : H - L.bounds.y};
    _Layout = std::move(L);
    return _Layout;
}

Vector2 Text::textBounds() const {
    const Layout& L = GetLayout();
    const float ps = PixelScale(*this);
    return {L.bounds.x / ps, L.bounds.y / ps};
}

float Text::preferredWidth() const {
    const Font* f = UsedFont();
    if (!f || !f->valid()) return 0.f;
    const float ps = PixelScale(*this);
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * ps)));
    const RichText parsed = RichText::Parse(_Text, richText);
    float best = 0.f;
    std::size_t a = 0;
    for (std::size_t i = 0; i <= parsed.text.size(); ++i) {
        // The extra pass at i == size closes the last line. Only newlines split here, so the
        // result is the width needed without wrapping; for "ab\ncde" it measures characters 0 to 1
        // and 3 to 5.
        if (i == parsed.text.size() || parsed.text[i] == U'\n') {
            best = std::max(best, f->Measure(parsed.text.substr(a, i - a), px));
            a = i + 1;
        }
    }
    return best / ps;
}

std::vector<Text::GlyphBox> Text::glyphBoxes() const {
    std::vector<GlyphBox> out;
    const Layout& L = GetLayout();
    const RectTransform* rt = rectTransform();
    const Font* f = UsedFont();
    if (!rt || !f || !f->valid()) return out;
    const float ps = PixelScale(*this);
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * ps)));
    const Rect r = rt->rect();
    for (const auto& line : L.lines)
        for (const auto& run : line.runs) {
            float prev = 0.f;
            for (std::size_t k = 0; k < run.text.size(); ++k) {
                // Measures growing prefixes and takes the difference as the character's width, so
                // the boxes of a run join without gaps and add up to its measured width.
                const float next = f->Measure(run.text.substr(0, k + 1), px);
                const float x0 = run.x + prev, x1 = run.x + next;
                const float top = L.offset.y + line.top;
                // With yMax 50, top 20, line height 20 and scale 2, the box's bottom is 50 - 40 /
                // 2 = 30 and its height 10.
                out.push_back({run.text[k],
                               Rect(r.xMin() + x0 / ps, r.yMax() - (top + L.lineHeight) / ps, (x1 - x0) / ps,
                                    L.lineHeight / ps),
                               run.link});
                prev = next;
            }
        }
    return out;
}

std::string Text::FindLinkAt(Vector2 screen) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return "";
    const Layout& L = GetLayout();
    if (L.parsed.linkIds.empty()) return "";
    const Vector2 p = rt->ScreenToLocalPoint(screen);
    const float ps = PixelScale(*this);
    const Rect r = rt->rect();
    for (const auto& line : L.lines)
        for (const auto& run : line.runs) {
            if (run.link < 0) continue;
            const float top = L.offset.y + line.top;
            const Rect box(r.xMin() + run.x / ps, r.yMax() - (top + L.lineHeight) / ps, run.width / ps,
                           L.lineHeight / ps);
            // Hits count over the full line height. A link broken by wrapping or a colour change
            // has several runs with the same index, and each of them answers.
            if (box.Contains(p)) return L.parsed.linkIds[static_cast<std::size_t>(run.link)];
        }
    return "";
}

std::vector<std::string> Text::linkIds() const {
    return GetLayout().parsed.linkIds;
}

std::u32string Text::visibleText() const {
    return RichText::Parse(_Text, richText).text;
}

bool Text::AllGlyphsAvailable() const {
    const Font* f = UsedFont();
    if (!f || !f->valid()) return false;
    // Works on the parsed text, so characters inside recognised tags do not matter; spaces and
    // control characters are skipped.
    for (char32_t c : visibleText())
        if (c > U' ' && !f->HasGlyph(c)) return false;
    return true;
}

void Text::AddToDigest(Digest& digest) const {
    Graphic::AddToDigest(digest);
    digest.Add(std::string_view(_Text));
    digest.Add(fontSize), digest.Add(alignment), digest.Add(richText), digest.Add(wordWrap);
    digest.Add(font.get());
}

Text::Block Text::DrawnBlock(const Layout& L) const {
    const float ps = PixelScale(*this);
    // Needs a RectTransform; drawnLocalRect and Draw both check for one before calling.
    const Rect r = rectTransform()->rect();
    // The drawn block: the rectangle and any text that overflows it.
    float x0 = 0.f, x1 = r.width * ps, y0 = std::min(0.f, L.offset.y),
          y1 = std::max(r.height * ps, L.offset.y + L.bounds.y);
    for (const auto& line : L.lines)
        if (!line.runs.empty()) {
            // Runs are stored left to right, so the first and last give the line's extent.
            x0 = std::min(x0, line.runs.front().x);
            x1 = std::max(x1, line.runs.back().x + line.runs.back().width);
        }
    Block b;
    // Two extra pixels leave a one-pixel margin per side. Text from -10 to 110 over a rectangle
    // 100 pixels wide makes a block 122 wide starting at x0 = -10.
    b.width = std::clamp(static_cast<int>(std::ceil(x1 - x0)) + 2, 1, 4096);
    b.height = std::clamp(static_cast<int>(std::ceil(y1 - y0)) + 2, 1, 4096);
    b.x0 = x0, b.y0 = y0;
    // Starts one pixel before x0 and y0 to match that margin.
    b.local =
        Rect(r.xMin() + (x0 - 1.f) / ps, r.yMax() - (y0 - 1.f + b.height) / ps, b.width / ps, b.height / ps);
    return b;
}

Rect Text::drawnLocalRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt || _Text.empty()) return {};
    const Layout& L = GetLayout();
    if (L.lines.empty() || L.lineHeight <= 0.f) return {};
    return DrawnBlock(L).local;
}

void Text::Draw(RenderDevice& device, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt || _Text.empty()) return;
    const Layout& L = GetLayout();
    if (L.lines.empty() || L.lineHeight <= 0.f) return;
    const float ps = PixelScale(*this);
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * ps)));
    const Block block = DrawnBlock(L);
    const int tw = block.width, th = block.height;
    const float x0 = block.x0, y0 = block.y0;
    std::string colorKey;
    // Alpha is left out because it is applied when drawing, so fading a label reuses its texture.
    for (float c : {color.r, color.g, color.b}) colorKey += std::to_string(c) + ",";
    const std::string texKey = L.key + colorKey + std::to_string(tw) + "x" + std::to_string(th);
    if (!_Texture || _TextureKey != texKey) {
        auto tex = std::make_shared<Texture>(tw, th, Color::Clear());
        const Font* f = UsedFont();
        for (const auto& line : L.lines)
            for (const auto& run : line.runs) {
                // Untagged text is painted opaque; the label's alpha comes in once, through the
                // tint below.
                const Color c = run.tagged ? run.color : Color(color.r, color.g, color.b, 1.f);
                // The added 1 skips the margin, so text beginning at x0 lands in column 1.
                f->Draw(run.text, px, c, *tex, static_cast<int>(std::lround(run.x - x0)) + 1,
                        static_cast<int>(std::lround(L.offset.y + line.top + L.ascent - y0)) + 1);
            }
        tex->Apply();
        tex->SetName("label");
        _Texture = std::move(tex);
        _TextureKey = texKey;
    }
    // A white tint keeps the painted colours and varies only the opacity.
    UiDraw::Rectangle(device, transform(), _Texture.get(),
                      {0.f, 0.f, static_cast<float>(tw), static_cast<float>(th)}, block.local,
                      Color(1.f, 1.f, 1.f, color.a * alpha));
}

}  // namespace engine
