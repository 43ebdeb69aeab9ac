/*
 * Finds font files, opens them at the sizes asked for, and measures and draws text that may need
 * several of them. Default and Bold build a list of paths that FromFiles turns into a Font; from
 * then on a file is known by its index in that list. Measure and Draw split text into runs with
 * FaceFor and fetch each run's face through Open, which keeps a bounded cache shared by all sizes.
 * Since both use the same runs and the same widths, measured and drawn text agree. A Font without
 * usable files still answers: it measures 0, draws nothing and estimates its line metrics.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/storage/AssetFolder.h"

namespace engine {

// One file opened at one pixel size. It owns the TTF_Font and closes it when destroyed, so
// dropping an entry from _Open is all the cleanup needed.
struct Font::Face {
    int index = 0;
    int size = 0;
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the text renderer: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Returns the first match in the order of `dirs`, or an empty string. The error_code overload
// makes an unreadable folder count as no match instead of throwing.
std::string FindFontFile(const std::string& file, const std::vector<std::string>& dirs) {
    for (const auto& d : dirs) {
        std::error_code ec;
        const auto p = std::filesystem::path(d) / file;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

}  // namespace

namespace {

struct FontFile {
    const char* name;
    const char* debianDir;
    const char* package;
    int face = -1;  // the face of a collection; -1: a single-face file
};

HanGlyphs g_HanGlyphs = HanGlyphs::Default;

// The files of a font in glyph order, from $DIFFGAME_FONTS, the assets or the Debian folders. A missing
// file is logged once.
std::shared_ptr<Font> FindFont(const std::vector<FontFile>& files) {
    // Earlier folders win: the environment's folder, then the assets, then the file's own Debian
    // folder, which is appended to a copy for each file below.
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("DIFFGAME_FONTS")) dirs.emplace_back(env);
    dirs.push_back(AssetFolder::Path() + "/fonts");
    static std::vector<std::string> reported;
    std::vector<std::string> paths;
    for (const FontFile& file : files) {
        auto d = dirs;
        d.emplace_back(file.debianDir);
        const auto found = FindFontFile(file.name, d);
        if (found.empty()) {
            if (std::find(reported.begin(), reported.end(), file.name) == reported.end()) {
                reported.emplace_back(file.name);
                Log::Error(std::string("Font not found <") + file.name + "> (install " + file.package +
                           "; looked in " + file.debianDir + " and assets/fonts)");
            }
        } else {
            // Packs the face number into the path in the form FromFiles takes apart again, such as
            // "x.ttc#2". Files that were not found are left out, so later ones move up in the
            // fallback order.
            paths.push_back(file.face >= 0 ? found + "#" + std::to_string(file.face) : found);
        }
    }
    return Font::FromFiles(paths);
}

// Latin, Cyrillic and Turkish first; then, for a regional choice of Han forms, Noto Sans CJK's face
// for it; then Chinese and Japanese; then Korean.
std::shared_ptr<Font> MakeFont(bool bold, HanGlyphs glyphs) {
    // The faces of Noto Sans CJK's collections, by HanGlyphs (Default has none).
    static constexpr int kNotoFace[] = {-1, 0, 1, 2, 3};
    std::vector<FontFile> files = {{bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf",
                                    "/usr/share/fonts/truetype/dejavu", "fonts-dejavu-core"}};
    // The table is indexed by the enum's value and must keep its order: TraditionalChinese is 4
    // and takes face 3. Default gives -1 and adds no Noto file.
    if (const int face = kNotoFace[static_cast<int>(glyphs)]; face >= 0)
        files.push_back({bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc",
                         "/usr/share/fonts/opentype/noto", "fonts-noto-cjk", face});
    // Droid Sans Fallback has no bold face; its regular one serves Chinese and Japanese.
    files.push_back({"DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid", "fonts-droid-fallback"});
    files.push_back(
        {bold ? "NanumGothicBold.ttf" : "NanumGothic.ttf", "/usr/share/fonts/truetype/nanum", "fonts-nanum"});
    return FindFont(files);
}

}  // namespace

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> fonts[5];
    // One slot per HanGlyphs value, so switching back to an earlier choice returns the same Font
    // with its open faces. The array size must grow with the enum. A font made while files were
    // missing is kept too, so files installed later are not picked up by it.
    auto& font = fonts[static_cast<int>(g_HanGlyphs)];
    if (!font) font = MakeFont(false, g_HanGlyphs);
    return font;
}

std::shared_ptr<Font> Font::Bold() {
    static std::shared_ptr<Font> fonts[5];
    auto& font = fonts[static_cast<int>(g_HanGlyphs)];
    if (!font) font = MakeFont(true, g_HanGlyphs);
    return font;
}

void Font::SetHanGlyphs(HanGlyphs glyphs) {
    g_HanGlyphs = glyphs;
}

HanGlyphs Font::hanGlyphs() {
    return g_HanGlyphs;
}

std::shared_ptr<Font> Font::FromFiles(std::vector<std::string> paths) {
    std::shared_ptr<Font> f(new Font());
    // Callers get a Font even on failure, never null; valid() tells whether it has files.
    if (!EnsureTtf()) return f;
    for (auto& p : paths) {
        std::string file = p;
        int face = 0;
        // Only a '#' followed by digits up to the end names a face: "a.ttc#2" gives file "a.ttc"
        // and face 2, while "a#b.ttf" and "a.ttc#" stay whole and use face 0.
        if (const auto hash = p.rfind('#');
            hash != std::string::npos && hash + 1 < p.size() &&
            p.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
            file = p.substr(0, hash);
            face = std::stoi(p.substr(hash + 1));
        }
        // The first file is opened now, since every text starts with it; the others (the CJK fallbacks,
        // several megabytes) when a character is first looked for in them, so a start whose texts are
        // all Latin never parses them.
        if (f->_Paths.empty()) {
            // Only checks that the file opens; Open loads it again at the size needed. If it
            // fails, the next path becomes the first and is probed in turn.
            TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, face);
            if (!probe) {
                Log::Error("Cannot open font <" + p + ">: " + TTF_GetError());
                continue;
            }
            TTF_CloseFont(probe);
        } else if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) {
            Log::Error("Cannot open font <" + p + ">: no such file");
            continue;
        }
        // These three vectors run in parallel, and a face index elsewhere in the class is a
        // position in them, so they must grow together.
        f->_Paths.push_back(file);
        f->_FaceIndex.push_back(face);
        f->_Broken.push_back(0);
    }
    return f;
}

Font::~Font() = default;

Font::Face* Font::Open(int faceIndex, int pixelSize) const {
    // Clamped before the search so that the cache key is the size really opened: requests for 1000
    // and 5000 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    for (auto& f : _Open)
        if (f->index == faceIndex && f->size == pixelSize) return f.get();
    if (faceIndex < 0 || faceIndex >= static_cast<int>(_Paths.size())) return nullptr;
    const auto file = static_cast<std::size_t>(faceIndex);
    if (_Broken[file]) return nullptr;
    auto face = std::make_unique<Face>();
    face->index = faceIndex;
    face->size = pixelSize;
    face->font = TTF_OpenFontIndex(_Paths[file].c_str(), pixelSize, _FaceIndex[file]);
    if (!face->font) {
        // Logged once; the file is passed over from then on, as if it had no glyphs.
        Log::Error("Cannot open font <" + _Paths[file] + ">: " + TTF_GetError());
        _Broken[file] = 1;
        return nullptr;
    }
    TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
    // Drops the entry opened longest ago, however recently it was used, so at most 65 stay open.
    // This closes its TTF_Font, so a returned pointer must not be held across another call to
    // Open, nor across FaceFor, which calls it.
    if (_Open.size() > 64) _Open.erase(_Open.begin());
    _Open.push_back(std::move(face));
    return _Open.back().get();
}

int Font::FaceFor(char32_t codepoint) const {
    for (int i = 0; i < static_cast<int>(_Paths.size()); ++i) {
        // Whether a glyph exists does not depend on the size, so one fixed size serves every
        // lookup. Stopping at the first match leaves later files unopened; a file that failed to
        // open gives null and is skipped.
        Face* f = Open(i, 16);
        if (f && TTF_GlyphIsProvided32(f->font, codepoint)) return i;
    }
    return -1;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return FaceFor(codepoint) >= 0;
}

namespace {
// Calls `f` with a face index and the text of each run, from left to right. Empty text makes no
// calls.
template <class F>
void ForEachRun(const Font& font, const std::u32string& text, F&& f) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Characters that no file provides count as the first file's, which draws its
        // missing-glyph box. They therefore join a neighbouring run of face 0 instead of splitting
        // it.
        int face = std::max(font.FaceFor(text[i]), 0);
        std::size_t j = i + 1;
        while (j < text.size() && std::max(font.FaceFor(text[j]), 0) == face) ++j;
        f(face, text.substr(i, j - i));
        i = j;
    }
}
}  // namespace

float Font::Measure(const std::u32string& text, int pixelSize) const {
    float total = 0.f;
    ForEachRun(*this, text, [&](int face, const std::u32string& run) {
        // Fetched here for each run, after the run's end was found, because the lookups in FaceFor
        // may have closed older faces.
        Face* f = Open(face, pixelSize);
        int w = 0, h = 0;
        if (f && TTF_SizeUTF8(f->font, Utf8::Encode(run).c_str(), &w, &h) == 0)
            total += static_cast<float>(w);
    });
    return total;
}

float Font::LineHeight(int pixelSize) const {
    // Taken from the first file alone, so line spacing does not change when a line contains
    // fallback characters.
    Face* f = Open(0, pixelSize);
    return f ? static_cast<float>(TTF_FontLineSkip(f->font)) : static_cast<float>(pixelSize);
}

float Font::Ascent(int pixelSize) const {
    Face* f = Open(0, pixelSize);
    return f ? static_cast<float>(TTF_FontAscent(f->font)) : static_cast<float>(pixelSize) * 0.8f;
}

void Font::Draw(const std::u32string& text, int pixelSize, Color color, Texture& target, int x,
                int baseline) const {
    int penX = x;
    ForEachRun(*this, text, [&](int face, const std::u32string& run) {
        Face* f = Open(face, pixelSize);
        if (!f) return;
        const std::string s = Utf8::Encode(run);
        int w = 0, h = 0;
        TTF_SizeUTF8(f->font, s.c_str(), &w, &h);
        // Rendered in white so that only the alpha channel, the glyph's coverage, matters; the
        // colour is mixed in below.
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f->font, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf) return;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        if (!argb) return;
        // The surface's top lies one ascent above the baseline. Each run uses its own face's
        // ascent, so different fonts share the baseline: with baseline 40, an ascent of 30 starts
        // at row 10 and one of 25 at row 15.
        const int top = baseline - TTF_FontAscent(f->font);
        auto& px = target.mutablePixels();
        const int tw = target.width(), th = target.height();
        const float cr = color.r * 255.f, cg = color.g * 255.f, cb = color.b * 255.f;
        for (int yy = 0; yy < argb->h; ++yy) {
            const int ty = top + yy;
            if (ty < 0 || ty >= th) continue;
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + yy * argb->pitch);
            for (int xx = 0; xx < argb->w; ++xx) {
                const int tx = penX + xx;
                if (tx < 0 || tx >= tw) continue;
                const float a = static_cast<float>(row[xx] >> 24) / 255.f * color.a;
                // Skipping empty pixels also keeps `oa` above zero for the division in `mix`.
                if (a <= 0.f) continue;
                std::uint8_t* d = &px[(static_cast<std::size_t>(ty) * tw + tx) * 4];
                const float da = d[3] / 255.f;
                // Source-over blending for straight alpha: the colours are weighted by alpha and
                // divided by the resulting alpha. Over a transparent pixel this gives the text
                // colour unchanged; white at alpha 0.5 over opaque black gives 127.
                const float oa = a + da * (1.f - a);
                auto mix = [&](std::uint8_t dst, float src) {
                    return static_cast<std::uint8_t>(
                        std::clamp((src * a + dst * da * (1.f - a)) / oa, 0.f, 255.f));
                };
                d[0] = mix(d[0], cr);
                d[1] = mix(d[1], cg);
                d[2] = mix(d[2], cb);
                d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.f, 0.f, 255.f));
            }
        }
        SDL_FreeSurface(argb);
        // Advances by the width Measure adds for the same run, not by the surface's width.
        penX += w;
    });
}

}  // namespace engine
