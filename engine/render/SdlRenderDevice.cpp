#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

// The device copy of a texture. SDL frees a renderer's textures with the renderer, so the copy is only
// destroyed by us while its device is alive.
struct TextureCopy {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<bool> deviceAlive;
    std::vector<std::uint32_t> soft;  // premultiplied ARGB, software device only
    std::uint64_t softVersion = 0;
    std::vector<std::pair<int, int>>
        rowExtent;  // per texel row: the columns with any alpha, [first, last + 1)
    std::vector<std::pair<int, int>> rowOpaque;  // per texel row: its longest run of opaque columns
    std::uint64_t drawnWithoutCopy = 0;          // the pixel version once drawn straight from the texture
    ~TextureCopy() {
        if (texture && deviceAlive && *deviceAlive) SDL_DestroyTexture(texture);
    }
};

}  // namespace

namespace {

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : _Renderer(renderer) {
    _Alive = std::make_shared<bool>(true);
    SDL_RendererInfo info{};
    if (_Renderer && SDL_GetRendererInfo(_Renderer, &info) == 0 && info.name) _Name = info.name;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto device = std::make_unique<SdlRenderDevice>(renderer);
    device->_Surface = surface;
    device->_OwnsRenderer = true;
    return device;
}

SdlRenderDevice::~SdlRenderDevice() {
    *_Alive = false;
    if (_Frame) SDL_DestroyTexture(_Frame);
    if (_OwnsRenderer && _Renderer) SDL_DestroyRenderer(_Renderer);
    if (_Surface) SDL_FreeSurface(_Surface);
}

int SdlRenderDevice::width() const {
    int w = 0, h = 0;
    if (_Renderer) SDL_GetRendererOutputSize(_Renderer, &w, &h);
    return w;
}

int SdlRenderDevice::height() const {
    int w = 0, h = 0;
    if (_Renderer) SDL_GetRendererOutputSize(_Renderer, &w, &h);
    return h;
}

void SdlRenderDevice::SetClip(int x, int y, int w, int h) {
    _ClipX = x;
    _ClipY = y;
    _ClipW = w > 0 && h > 0 ? w : 0;
    _ClipH = w > 0 && h > 0 ? h : 0;
    if (w <= 0 || h <= 0) {
        SDL_RenderSetClipRect(_Renderer, nullptr);
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(_Renderer, &r);
}

void SdlRenderDevice::Clear(Color color) {
    SDL_SetRenderDrawBlendMode(_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_Renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    if (SDL_RenderIsClipEnabled(_Renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_Renderer, &clip);
        SDL_RenderFillRect(_Renderer, &clip);
    } else {
        SDL_RenderClear(_Renderer);
    }
}

SDL_Texture* SdlRenderDevice::DeviceTexture(const Texture* texture) {
    if (!texture) return nullptr;
    auto& handle = texture->deviceHandle();
    const auto& alive = _Alive;
    auto* existing = static_cast<TextureCopy*>(handle.object.get());
    if (existing && existing->deviceAlive == alive && handle.owner == this) {
        if (existing->texture && handle.version == texture->version()) return existing->texture;
    } else {
        handle.object.reset();
        existing = nullptr;
    }
    if (!existing || !existing->texture) {
        SDL_Texture* t = SDL_CreateTexture(_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           texture->width(), texture->height());
        if (!t) {
            Log::Error("Cannot upload texture <" + texture->name() + ">: " + SDL_GetError());
            return nullptr;
        }
        if (_Name != "software") SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        if (!existing) {
            auto holder = std::make_shared<TextureCopy>();
            holder->deviceAlive = alive;
            handle.object = holder;
            handle.owner = this;
            existing = holder.get();
        }
        existing->texture = t;
    }
    std::vector<std::uint8_t> converted(texture->pixels().size());
    SDL_ConvertPixels(texture->width(), texture->height(), SDL_PIXELFORMAT_ABGR8888, texture->pixels().data(),
                      texture->width() * 4, SDL_PIXELFORMAT_ARGB8888, converted.data(), texture->width() * 4);
    SDL_UpdateTexture(existing->texture, nullptr, converted.data(), texture->width() * 4);
    handle.version = texture->version();
    return existing->texture;
}

namespace {
// The software device's copy of a texture, made (empty) on first use.
TextureCopy& SoftwareCopy(const Texture* texture, const void* device, const std::shared_ptr<bool>& alive) {
    auto& handle = texture->deviceHandle();
    auto* existing = static_cast<TextureCopy*>(handle.object.get());
    if (!existing || existing->deviceAlive != alive || handle.owner != device) {
        auto holder = std::make_shared<TextureCopy>();
        holder->deviceAlive = alive;
        handle.object = holder;
        handle.owner = device;
        handle.version = 0;
        existing = holder.get();
    }
    return *existing;
}
}  // namespace

bool SdlRenderDevice::FirstDrawWithoutCopy(const Texture* texture) {
    TextureCopy& copy = SoftwareCopy(texture, this, _Alive);
    if (copy.softVersion == texture->version() || copy.drawnWithoutCopy == texture->version()) return false;
    copy.drawnWithoutCopy = texture->version();
    return true;
}

const std::uint32_t* SdlRenderDevice::SoftwarePixels(const Texture* texture,
                                                     const std::pair<int, int>** rowExtent,
                                                     const std::pair<int, int>** rowOpaque) {
    TextureCopy* existing = &SoftwareCopy(texture, this, _Alive);
    if (existing->softVersion != texture->version()) {
        const auto& px = texture->pixels();
        existing->soft.resize(px.size() / 4);
        for (std::size_t i = 0; i < existing->soft.size(); ++i) {
            const std::uint32_t r = px[i * 4], g = px[i * 4 + 1], b = px[i * 4 + 2], a = px[i * 4 + 3];
            // Most texels of a picture are fully opaque or fully clear: those need no products.
            if (a == 255)
                existing->soft[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
            else if (a == 0)
                existing->soft[i] = 0;
            else
                existing->soft[i] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) |
                                    ((b * a + 127) / 255);
        }
        const int w = texture->width(), h = texture->height();
        existing->rowExtent.assign(static_cast<std::size_t>(h), {0, 0});
        existing->rowOpaque.assign(static_cast<std::size_t>(h), {0, 0});
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* row = existing->soft.data() + static_cast<std::size_t>(y) * w;
            int lo = 0, hi = w;
            while (lo < w && (row[lo] >> 24) == 0) ++lo;
            while (hi > lo && (row[hi - 1] >> 24) == 0) --hi;
            existing->rowExtent[static_cast<std::size_t>(y)] = {lo, hi};
            std::pair<int, int> best{0, 0};
            for (int x = lo; x < hi;) {
                if ((row[x] >> 24) != 255) {
                    ++x;
                    continue;
                }
                int e = x;
                while (e < hi && (row[e] >> 24) == 255) ++e;
                if (e - x > best.second - best.first) best = {x, e};
                x = e;
            }
            existing->rowOpaque[static_cast<std::size_t>(y)] = best;
        }
        existing->softVersion = texture->version();
    }
    *rowExtent = existing->rowExtent.data();
    if (rowOpaque) *rowOpaque = existing->rowOpaque.data();
    return existing->soft.data();
}

namespace {
inline std::uint32_t Scale(std::uint32_t c, std::uint32_t f) {  // each channel × f/256
    const std::uint32_t rb = ((c & 0x00FF00FFu) * f >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((c >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}
// Premultiplied source over destination; exact at both ends (alpha 255 gives s, alpha 0 gives d).
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    return s + Scale(d, 256 - (s >> 24));
}

// Over() for `n` consecutive pixels; four at a time where SSE2 is there.
void BlendOver(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), k256 = _mm_set1_epi32(256);
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a = _mm_srli_epi32(src, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i inv = _mm_sub_epi32(k256, a);
        const __m128i inv16 = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
        const __m128i lo = _mm_srli_epi16(
            _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(inv16, inv16)), 8);
        const __m128i hi = _mm_srli_epi16(
            _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(inv16, inv16)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(src, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i) d[i] = Over(s[i], d[i]);
}
// Opaque straight RGBA texels to the surface's ARGB: the same values their premultiplied copy holds.
// With AVX2 (asked of the processor once) a byte shuffle turns eight at a time, as fast as a plain copy.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) int CopyOpaqueRgbaAvx2(std::uint32_t* d, const std::uint8_t* s, int n) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i full = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_or_si256(_mm256_shuffle_epi8(v, order), full));
    }
    return i;
}
#endif
void CopyOpaqueRgba(std::uint32_t* d, const std::uint8_t* s, int n) {
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) i = CopyOpaqueRgbaAvx2(d, s, n);
#endif
#if defined(__SSE2__)
    const __m128i ag = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), rb = _mm_set1_epi32(0x00FF00FF);
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));  // A B G R per texel
        const __m128i x = _mm_and_si128(v, rb);
        const __m128i swapped = _mm_or_si128(_mm_slli_epi32(x, 16), _mm_srli_epi32(x, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_or_si128(_mm_and_si128(v, ag), swapped), full));
    }
#endif
    for (; i < n; ++i) {
        const std::uint8_t* p = s + 4 * i;
        d[i] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
}
// A colour as per-channel factors over 256 for premultiplied texels (alpha folded into each channel).
struct TintFactors {
    explicit TintFactors(Color color)
        : tinted(color.r < 1.f || color.g < 1.f || color.b < 1.f || color.a < 1.f),
          a(static_cast<std::uint32_t>(std::lround(std::clamp(color.a, 0.f, 1.f) * 256.f))),
          r(static_cast<std::uint32_t>(std::lround(std::clamp(color.r, 0.f, 1.f) * a))),
          g(static_cast<std::uint32_t>(std::lround(std::clamp(color.g, 0.f, 1.f) * a))),
          b(static_cast<std::uint32_t>(std::lround(std::clamp(color.b, 0.f, 1.f) * a))) {}
    std::uint32_t operator()(std::uint32_t c) const {
        return ((((c >> 24) & 0xFF) * a >> 8) << 24) | ((((c >> 16) & 0xFF) * r >> 8) << 16) |
               ((((c >> 8) & 0xFF) * g >> 8) << 8) | ((c & 0xFF) * b >> 8);
    }
    bool tinted;
    std::uint32_t a, r, g, b;
};
inline std::uint32_t Add(std::uint32_t s, std::uint32_t d) {
    std::uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) {
        const std::uint32_t v = ((s >> k) & 0xFF) + ((d >> k) & 0xFF);
        out |= (v > 255 ? 255u : v) << k;
    }
    return out | 0xFF000000u;
}
inline std::uint32_t Mul(std::uint32_t s, std::uint32_t d) {  // d × s + d × (1 − sa)
    const std::uint32_t ia = 255 - (s >> 24);
    std::uint32_t out = 0xFF000000u;
    for (int k = 0; k < 24; k += 8) {
        const std::uint32_t dc = (d >> k) & 0xFF, sc = (s >> k) & 0xFF;
        const std::uint32_t v = (dc * sc + dc * ia + 127) / 255;
        out |= (v > 255 ? 255u : v) << k;
    }
    return out;
}
}  // namespace

std::array<int, 4> SdlRenderDevice::SurfaceClip() const {
    int cx0 = 0, cy0 = 0, cx1 = _Surface->w, cy1 = _Surface->h;
    if (_ClipW > 0) {
        cx0 = std::max(cx0, _ClipX);
        cy0 = std::max(cy0, _ClipY);
        cx1 = std::min(cx1, _ClipX + _ClipW);
        cy1 = std::min(cy1, _ClipY + _ClipH);
    }
    return {cx0, cy0, cx1, cy1};
}

void SdlRenderDevice::SoftwareQuad(const Texture* texture, const Rect& src, const Rect& dst, bool flipX,
                                   bool flipY, Color color, BlendMode blend) {
    const int tw = texture->width(), th = texture->height();
    const auto [cx0, cy0, cx1, cy1] = SurfaceClip();
    // Pixels whose centres lie inside the destination.
    const int x0 = std::max(cx0, static_cast<int>(std::ceil(dst.x - 0.5f)));
    const int x1 = std::min(cx1, static_cast<int>(std::ceil(dst.xMax() - 0.5f)));
    const int y0 = std::max(cy0, static_cast<int>(std::ceil(dst.y - 0.5f)));
    const int y1 = std::min(cy1, static_cast<int>(std::ceil(dst.yMax() - 0.5f)));
    if (x1 <= x0 || y1 <= y0 || dst.width <= 0.f || dst.height <= 0.f) return;
    std::vector<int> cols(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        float f = (x + 0.5f - dst.x) / dst.width;
        if (flipX) f = 1.f - f;
        cols[static_cast<std::size_t>(x - x0)] =
            std::clamp(static_cast<int>(std::floor(src.x + f * src.width)), 0, tw - 1);
    }
    const TintFactors tint(color);
    const bool tinted = tint.tinted;
    if (blend == BlendMode::Alpha && texture->isOpaque() && !tinted) blend = BlendMode::Opaque;
    const int pitch = _Surface->pitch / 4;
    auto* out = static_cast<std::uint32_t*>(_Surface->pixels);
    const int n = x1 - x0;
    // Runs of destination columns that read consecutive texels (no flip): copied or blended as blocks.
    struct Span {
        int at, texel, length;
    };
    std::vector<Span> spans;
    if (!flipX)
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && cols[static_cast<std::size_t>(j)] == cols[static_cast<std::size_t>(j - 1)] + 1)
                ++j;
            spans.push_back({i, cols[static_cast<std::size_t>(i)], j - i});
            i = j;
        }
    const bool fast = !flipX && !tinted && (blend == BlendMode::Opaque || blend == BlendMode::Alpha) &&
                      spans.size() * 4 < static_cast<std::size_t>(n) + 4;
    // The first time an opaque texture is copied in runs (the title's artwork, pixel for pixel; a level's
    // pictures) it is read straight from its own pixels, only the byte order changed, so that frame does
    // not wait for the device copy, which takes as much memory again; the copy is made when it is drawn
    // again and is then copied as it is, the quickest way.
    const bool direct =
        fast && blend == BlendMode::Opaque && texture->isOpaque() && FirstDrawWithoutCopy(texture);
    const std::pair<int, int>* extent = nullptr;
    const std::pair<int, int>* opaque = nullptr;
    const std::uint32_t* tex = direct ? nullptr : SoftwarePixels(texture, &extent, &opaque);
    std::vector<std::uint32_t> gathered(fast ? 0 : static_cast<std::size_t>(n));
    const auto [colLoIt, colHiIt] = std::minmax_element(cols.begin(), cols.end());
    const int colLo = *colLoIt, colHi = *colHiIt;
    std::vector<std::uint32_t> texelRow(direct ? static_cast<std::size_t>(colHi - colLo + 1) : 0);
    int lastSy = -1;
    for (int y = y0; y < y1; ++y) {
        float f = (y + 0.5f - dst.y) / dst.height;
        if (flipY) f = 1.f - f;
        const int sy = std::clamp(static_cast<int>(std::floor(src.y + f * src.height)), 0, th - 1);
        std::uint32_t* d = out + static_cast<std::size_t>(y) * pitch + x0;
        if (direct) {
            if (sy == lastSy && y > y0) {
                std::memcpy(d, d - pitch, static_cast<std::size_t>(n) * 4);  // the same texel row again
            } else {
                // The texels the row reads, turned once into a scratch row that stays in the cache, then
                // copied in runs as from a device copy.
                const std::uint8_t* row = texture->pixels().data() + static_cast<std::size_t>(sy) * tw * 4;
                CopyOpaqueRgba(texelRow.data(), row + static_cast<std::size_t>(colLo) * 4, colHi - colLo + 1);
                for (const Span& sp : spans)
                    std::memcpy(d + sp.at, texelRow.data() + (sp.texel - colLo),
                                static_cast<std::size_t>(sp.length) * 4);
            }
            lastSy = sy;
            continue;
        }
        const std::uint32_t* row = tex + static_cast<std::size_t>(sy) * tw;
        const int* c = cols.data();
        if (fast && blend == BlendMode::Opaque && texture->isOpaque()) {
            if (sy == lastSy && y > y0) {
                std::memcpy(d, d - pitch, static_cast<std::size_t>(n) * 4);  // the same texel row again
            } else {
                for (const Span& sp : spans)
                    std::memcpy(d + sp.at, row + sp.texel, static_cast<std::size_t>(sp.length) * 4);
            }
            lastSy = sy;
            continue;
        }
        if (fast && blend == BlendMode::Alpha) {
            // Only the part of each run that holds visible texels; its opaque middle is copied.
            const auto [lo, hi] = extent[sy];
            const auto [olo, ohi] = opaque[sy];
            for (const Span& sp : spans) {
                const int a = std::max(sp.texel, lo), b = std::min(sp.texel + sp.length, hi);
                if (b <= a) continue;
                const int oa = std::clamp(olo, a, b), ob = std::clamp(ohi, oa, b);
                if (oa > a) BlendOver(d + sp.at + (a - sp.texel), row + a, oa - a);
                if (ob > oa)
                    std::memcpy(d + sp.at + (oa - sp.texel), row + oa, static_cast<std::size_t>(ob - oa) * 4);
                if (b > ob) BlendOver(d + sp.at + (ob - sp.texel), row + ob, b - ob);
            }
            continue;
        }
        switch (blend) {
            case BlendMode::Opaque:
                if (!tinted)
                    for (int i = 0; i < n; ++i) d[i] = row[c[i]] | 0xFF000000u;
                else
                    for (int i = 0; i < n; ++i) d[i] = tint(row[c[i]]) | 0xFF000000u;
                break;
            case BlendMode::Alpha:
                // A row that reads only opaque texels (a picture inside an atlas with cut-outs) is copied.
                if (!tinted && colLo >= opaque[sy].first && colHi < opaque[sy].second) {
                    for (int i = 0; i < n; ++i) d[i] = row[c[i]];
                    break;
                }
                // Gather the scaled row first (once for rows that read the same texel row: stretched
                // panels, plain-colour veils), then blend it four pixels at a time.
                if (sy != lastSy) {
                    if (!tinted)
                        for (int i = 0; i < n; ++i) gathered[static_cast<std::size_t>(i)] = row[c[i]];
                    else
                        for (int i = 0; i < n; ++i) gathered[static_cast<std::size_t>(i)] = tint(row[c[i]]);
                    lastSy = sy;
                }
                BlendOver(d, gathered.data(), n);
                break;
            case BlendMode::Additive:
                for (int i = 0; i < n; ++i) d[i] = Add(tinted ? tint(row[c[i]]) : row[c[i]], d[i]);
                break;
            case BlendMode::Multiply:
                for (int i = 0; i < n; ++i) d[i] = Mul(tinted ? tint(row[c[i]]) : row[c[i]], d[i]);
                break;
        }
    }
}

bool SdlRenderDevice::SoftwareTexturedQuad(const Texture* texture, const std::vector<DeviceVertex>& v,
                                           const std::vector<int>& indices, BlendMode blend) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 || !std::equal(indices.begin(), indices.end(), kQuad))
        return false;
    for (const DeviceVertex& q : v)
        if (!(q.color == v[0].color)) return false;
    // Corner 0 with its two edges (to corners 1 and 3); corner 2 must close the parallelogram, in place
    // and in texture coordinates, so one affine map covers both triangles.
    const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y, fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;
    const float eu = v[1].u - v[0].u, ev = v[1].v - v[0].v, fu = v[3].u - v[0].u, fv = v[3].v - v[0].v;
    auto near = [](float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; };
    if (!near(v[0].x + ex + fx, v[2].x, 0.05f) || !near(v[0].y + ey + fy, v[2].y, 0.05f) ||
        !near(v[0].u + eu + fu, v[2].u, 1e-4f) || !near(v[0].v + ev + fv, v[2].v, 1e-4f))
        return false;
    const float det = ex * fy - ey * fx;
    if (std::fabs(det) < 1e-6f) return true;  // no area: nothing to draw

    const std::pair<int, int>* extent = nullptr;
    const std::uint32_t* tex = SoftwarePixels(texture, &extent);
    const int tw = texture->width(), th = texture->height();
    const auto [cx0, cy0, cx1, cy1] = SurfaceClip();
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (const DeviceVertex& q : v) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    const int x0 = std::max(cx0, static_cast<int>(std::floor(minX))),
              x1 = std::min(cx1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(cy0, static_cast<int>(std::floor(minY))),
              y1 = std::min(cy1, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return true;

    // The pixel centre (px, py) sits at s along the first edge and t along the second: both linear in
    // px, so a row steps them by constants. Texels are the nearest ones under the centres.
    const float sx = fy / det, sy = -fx / det, tx = -ey / det, ty = ex / det;
    const float ux = eu * sx + fu * tx, vx = ev * sx + fv * tx;
    const TintFactors tint(v[0].color);
    const int pitch = _Surface->pitch / 4;
    auto* out = static_cast<std::uint32_t*>(_Surface->pixels);
    const float tW = static_cast<float>(tw), tH = static_cast<float>(th);
    for (int y = y0; y < y1; ++y) {
        const float dx = x0 + 0.5f - v[0].x, dy = y + 0.5f - v[0].y;
        float s = dx * sx + dy * sy, t = dx * tx + dy * ty;
        float u = v[0].u + eu * s + fu * t, w = v[0].v + ev * s + fv * t;
        std::uint32_t* d = out + static_cast<std::size_t>(y) * pitch;
        for (int x = x0; x < x1; ++x, s += sx, t += tx, u += ux, w += vx) {
            if (s < 0.f || s >= 1.f || t < 0.f || t >= 1.f) continue;
            const int col = std::clamp(static_cast<int>(u * tW), 0, tw - 1);
            const int row = std::clamp(static_cast<int>(w * tH), 0, th - 1);
            std::uint32_t c = tex[static_cast<std::size_t>(row) * tw + col];
            if (tint.tinted) c = tint(c);
            switch (blend) {
                case BlendMode::Opaque:
                    d[x] = c | 0xFF000000u;
                    break;
                case BlendMode::Additive:
                    d[x] = Add(c, d[x]);
                    break;
                case BlendMode::Multiply:
                    d[x] = Mul(c, d[x]);
                    break;
                default:
                    d[x] = Over(c, d[x]);
                    break;
            }
        }
    }
    return true;
}

void SdlRenderDevice::DrawQuad(const Texture* texture, const Rect& src, const Rect& dst, bool flipX,
                               bool flipY, Color color, BlendMode blend) {
    if (!texture) return;
    if (_Surface) {
        SDL_RenderFlush(_Renderer);
        SoftwareQuad(texture, src, dst, flipX, flipY, color, blend);
        return;
    }
    SDL_Texture* t = DeviceTexture(texture);
    if (!t) return;
    if (blend == BlendMode::Alpha && texture->isOpaque() && color.a >= 1.f) blend = BlendMode::Opaque;
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    SDL_SetTextureColorMod(t, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(t, ToByte(color.a));
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip)
        SDL_RenderCopyExF(_Renderer, t, &s, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else
        SDL_RenderCopyF(_Renderer, t, &s, &d);
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, const std::vector<DeviceVertex>& vertices,
                                    const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    if (_Surface && texture) {
        SDL_RenderFlush(_Renderer);
        if (SoftwareTexturedQuad(texture, vertices, indices, blend)) return;
    }
    SDL_Texture* t = texture ? DeviceTexture(texture) : nullptr;
    if (texture && !t) return;
    // Texture coordinates stop at the centre of the last texel: SDL's software triangles drop a
    // triangle whose coordinates all lie on the far edge (1.0 names a row or column past the texture),
    // and the edge texel is what nearest sampling would read there anyway.
    const float uMax = texture ? 1.f - 0.5f / static_cast<float>(std::max(texture->width(), 1)) : 1.f;
    const float vMax = texture ? 1.f - 0.5f / static_cast<float>(std::max(texture->height(), 1)) : 1.f;
    std::vector<SDL_Vertex> v(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& s = vertices[i];
        // On the memory surface SDL blits triangle pairs that form a rectangle and rasterises the
        // rest, rounding fractional edges differently; whole-pixel corners make neighbours meet
        // without a seam.
        v[i].position = _Surface ? SDL_FPoint{std::round(s.x), std::round(s.y)} : SDL_FPoint{s.x, s.y};
        v[i].color = {ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b), ToByte(s.color.a)};
        v[i].tex_coord = {std::min(s.u, uMax), std::min(s.v, vMax)};
    }
    if (t) {
        SDL_SetTextureBlendMode(t, ToSdl(blend));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawBlendMode(_Renderer, ToSdl(blend));
    }
    SDL_RenderGeometry(_Renderer, t, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

std::shared_ptr<Texture> SdlRenderDevice::ReadPixels() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return nullptr;
    auto out = std::make_shared<Texture>(w, h);
    SDL_RenderSetClipRect(_Renderer, nullptr);
    const int read = SDL_RenderReadPixels(_Renderer, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                          out->mutablePixels().data(), w * 4);
    SetClip(_ClipX, _ClipY, _ClipW, _ClipH);
    if (read != 0) {
        Log::Error(std::string("Cannot read the drawn frame: ") + SDL_GetError());
        return nullptr;
    }
    // The frame as shown is opaque; a transparent clear colour must not leak into a screenshot.
    auto& px = out->mutablePixels();
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    out->Apply();
    out->SetName("frame");
    return out;
}

void SdlRenderDevice::KeepFrameInTexture() {
    if (_Surface || !_Renderer) return;
    _UseFrame = SDL_RenderTargetSupported(_Renderer) == SDL_TRUE;
}

bool SdlRenderDevice::KeepsFrame() {
    if (_Surface) return true;
    if (!_UseFrame) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_Renderer, &w, &h);
    if (!_Frame || w != _FrameW || h != _FrameH) {
        SDL_SetRenderTarget(_Renderer, nullptr);
        if (_Frame) SDL_DestroyTexture(_Frame);
        _Frame = w > 0 && h > 0
                     ? SDL_CreateTexture(_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                     : nullptr;
        _FrameW = w, _FrameH = h;
        _FrameValid = false;
        if (!_Frame) {
            // Drawn straight to the window from now on, each frame whole.
            Log::Warning(std::string("Cannot keep the frame in a texture: ") + SDL_GetError());
            _UseFrame = false;
            return false;
        }
        SDL_SetTextureBlendMode(_Frame, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_Frame, SDL_ScaleModeNearest);
    }
    if (SDL_GetRenderTarget(_Renderer) != _Frame) {
        SDL_SetRenderTarget(_Renderer, _Frame);
        SetClip(_ClipX, _ClipY, _ClipW, _ClipH);
    }
    const bool kept = _FrameValid;
    _FrameValid = true;
    return kept;
}

void SdlRenderDevice::Present() {
    if (!_Renderer) return;
    if (_Frame && SDL_GetRenderTarget(_Renderer) == _Frame) {
        SDL_SetRenderTarget(_Renderer, nullptr);
        SDL_RenderSetClipRect(_Renderer, nullptr);
        SDL_RenderCopy(_Renderer, _Frame, nullptr, nullptr);
        SDL_RenderPresent(_Renderer);
        SDL_SetRenderTarget(_Renderer, _Frame);
        SetClip(_ClipX, _ClipY, _ClipW, _ClipH);
        return;
    }
    SDL_RenderPresent(_Renderer);
}

}  // namespace engine
