#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

// Memory for large pixel buffers (the frame surface, big texel copies), on huge pages where the system
// gives them: a row of pixels spans one or two small pages, so every row drawn from a large atlas (or
// into the frame) would otherwise cost an address-translation miss, which is most of a row's time.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void* AllocatePixels(std::size_t bytes) {
    if (bytes < kHugePage) return std::malloc(std::max<std::size_t>(bytes, 1));
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
#if defined(MADV_HUGEPAGE)
    if (p) madvise(p, rounded, MADV_HUGEPAGE);  // advice only: small pages where refused
#endif
    return p;
}

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* p = AllocatePixels(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

}  // namespace

// The software device's copy of a texture: premultiplied ARGB texels, and each row's visible texels as
// runs, so drawing never visits the clear ones.
struct SdlRenderDevice::SoftTexture {
    struct Run {
        int start, end;  // texels [start, end) of the row
        bool opaque;     // all fully opaque: copied, not blended
    };
    // Clear texels after the last row, so that whole registers may be read from anywhere in the texture.
    static constexpr std::size_t kPad = 8;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> texels;
    std::vector<Run> runs;
    std::vector<int> rowRuns;  // per row its first run; one more entry closes the last row
    // Per row, for each stretch of kBucket columns, the first run of the row ending past its first column:
    // where a quad's first run is looked for (an atlas row holds the runs of every sprite in it).
    static constexpr int kBucketShift = 6;
    int buckets = 0;  // stretches a row
    std::vector<int> bucketRuns;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool uniform = false;  // every texel the same (a plain colour, tinted when drawn)
    // The texture at half the size, each texel the mean of the four under it (made at the first draw
    // that shrinks the texture to about half or less): a shrunk draw reads the copy nearest its size,
    // so that it samples fewer, closer texels and shows the picture smoothed rather than picked apart.
    std::unique_ptr<SoftTexture> half;
    static constexpr int kMaxHalvings = 5;

    // The runs of every row and their index, from the texels (`opaque`: every texel is).
    void BuildRuns(bool opaque);
    // This copy, or the one halved `level` times (made as needed, as far as a texel remains).
    SoftTexture& Halved(int level);
    void IndexRuns(int w, int h) {
        buckets = (w >> kBucketShift) + 1;
        bucketRuns.resize(static_cast<std::size_t>(h) * static_cast<std::size_t>(buckets));
        for (int y = 0; y < h; ++y) {
            int r = rowRuns[static_cast<std::size_t>(y)];
            const int rEnd = rowRuns[static_cast<std::size_t>(y) + 1];
            int* out = bucketRuns.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(buckets);
            for (int b = 0; b < buckets; ++b) {
                while (r < rEnd && runs[static_cast<std::size_t>(r)].end <= b << kBucketShift) ++r;
                out[b] = r;
            }
        }
    }
};

namespace {

// The device copy of a texture. SDL frees a renderer's textures with the renderer, so the copy is only
// destroyed by us while its device is alive.
struct TextureCopy {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<bool> deviceAlive;
    SdlRenderDevice::SoftTexture soft;  // software device only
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
    const int w = std::max(width, 1), h = std::max(height, 1);
    void* pixels = AllocatePixels(static_cast<std::size_t>(w) * h * 4);
    if (!pixels) {
        Log::Error("Cannot make the drawing surface: out of memory");
        return nullptr;
    }
    std::memset(pixels, 0, static_cast<std::size_t>(w) * h * 4);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
        std::free(pixels);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        std::free(pixels);
        return nullptr;
    }
    auto device = std::make_unique<SdlRenderDevice>(renderer);
    device->_Surface = surface;
    device->_SurfacePixels = pixels;
    device->_OwnsRenderer = true;
    return device;
}

SdlRenderDevice::~SdlRenderDevice() {
    *_Alive = false;
    if (_Frame) SDL_DestroyTexture(_Frame);
    if (_OwnsRenderer && _Renderer) SDL_DestroyRenderer(_Renderer);
    if (_Surface) SDL_FreeSurface(_Surface);
    std::free(_SurfacePixels);  // SDL does not free pixels it was given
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
// Opaque straight RGBA texels to the surface's ARGB (the same values their premultiplied form holds):
// red and blue change places, four texels at a time.
void ConvertOpaque(std::uint32_t* d, const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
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
}  // namespace

SdlRenderDevice::SoftTexture& SdlRenderDevice::SoftwarePixels(const Texture* texture) {
    auto& handle = texture->deviceHandle();
    auto* existing = static_cast<TextureCopy*>(handle.object.get());
    if (!existing || existing->deviceAlive != _Alive || handle.owner != this) {
        auto holder = std::make_shared<TextureCopy>();
        holder->deviceAlive = _Alive;
        handle.object = holder;
        handle.owner = this;
        handle.version = 0;
        existing = holder.get();
    }
    SoftTexture& soft = existing->soft;
    if (soft.version == texture->version()) return soft;
    const auto& px = texture->pixels();
    soft.texels.assign(px.size() / 4 + SoftTexture::kPad, 0);
    soft.width = texture->width();
    soft.height = texture->height();
    soft.half.reset();
    if (texture->isOpaque()) {
        // Every texel opaque (a title picture, a background): a straight conversion.
        ConvertOpaque(soft.texels.data(), px.data(), px.size() / 4);
    } else {
        for (std::size_t i = 0; i < px.size() / 4; ++i) {
            const std::uint32_t r = px[i * 4], g = px[i * 4 + 1], b = px[i * 4 + 2], a = px[i * 4 + 3];
            // Most texels of a picture are fully opaque or fully clear: those need no products.
            if (a == 255)
                soft.texels[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
            else if (a == 0)
                soft.texels[i] = 0;
            else
                soft.texels[i] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) |
                                 ((b * a + 127) / 255);
        }
    }
    soft.BuildRuns(texture->isOpaque());
    soft.version = texture->version();
    return soft;
}

void SdlRenderDevice::SoftTexture::BuildRuns(bool opaque) {
    const int w = width, h = height;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    uniform = count > 0 && std::all_of(texels.begin(), texels.begin() + static_cast<std::ptrdiff_t>(count),
                                       [first = texels[0]](std::uint32_t t) { return t == first; });
    runs.clear();
    rowRuns.assign(static_cast<std::size_t>(h) + 1, 0);
    if (opaque) {
        // One run a row.
        runs.reserve(static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            rowRuns[static_cast<std::size_t>(y)] = y;
            if (w > 0)
                runs.push_back({0, w, true});
            else
                rowRuns[static_cast<std::size_t>(y)] = 0;
        }
        rowRuns[static_cast<std::size_t>(h)] = static_cast<int>(runs.size());
        IndexRuns(w, h);
        return;
    }
    // Visible stretches of each row (bridging short gaps of clear texels, which blend to nothing), with
    // their longer opaque stretches split off to be copied.
    constexpr int kGap = 8, kMinCopy = 8;
    for (int y = 0; y < h; ++y) {
        rowRuns[static_cast<std::size_t>(y)] = static_cast<int>(runs.size());
        const std::uint32_t* row = texels.data() + static_cast<std::size_t>(y) * w;
        auto alpha = [&](int x) { return row[x] >> 24; };
        for (int x = 0; x < w;) {
            if (alpha(x) == 0) {
                ++x;
                continue;
            }
            int end = x;
            for (;;) {
                while (end < w && alpha(end) != 0) ++end;
                int gap = end;
                while (gap < w && alpha(gap) == 0 && gap - end < kGap) ++gap;
                if (gap == end || gap >= w || alpha(gap) == 0) break;
                end = gap;
            }
            int blendFrom = x;
            for (int i = x; i < end;) {
                if (alpha(i) != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && alpha(j) == 255) ++j;
                if (j - i >= kMinCopy) {
                    if (i > blendFrom) runs.push_back({blendFrom, i, false});
                    runs.push_back({i, j, true});
                    blendFrom = j;
                }
                i = j;
            }
            if (end > blendFrom) runs.push_back({blendFrom, end, false});
            x = end;
        }
    }
    rowRuns[static_cast<std::size_t>(h)] = static_cast<int>(runs.size());
    IndexRuns(w, h);
}

SdlRenderDevice::SoftTexture& SdlRenderDevice::SoftTexture::Halved(int level) {
    if (level <= 0 || (width <= 1 && height <= 1)) return *this;
    if (!half) {
        half = std::make_unique<SoftTexture>();
        SoftTexture& h = *half;
        h.width = (width + 1) / 2;
        h.height = (height + 1) / 2;
        h.texels.assign(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height) + kPad, 0);
        // Premultiplied texels are averaged channel by channel: the two rows first, then the two columns,
        // each mean rounding up (as the byte average instruction does).
        auto mean = [](std::uint32_t p, std::uint32_t q) { return (p | q) - (((p ^ q) >> 1) & 0x7F7F7F7Fu); };
        bool opaque = true;
        for (int y = 0; y < h.height; ++y) {
            const std::uint32_t* a = texels.data() + static_cast<std::size_t>(2 * y) * width;
            const std::uint32_t* b = 2 * y + 1 < height ? a + width : a;  // a last odd row counts twice
            std::uint32_t* out = h.texels.data() + static_cast<std::size_t>(y) * h.width;
            int x = 0;
#if defined(__SSE2__)
            for (; 2 * x + 4 <= width; x += 2) {
                const __m128i v = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x)));
                const __m128i m = _mm_avg_epu8(v, _mm_srli_si128(v, 4));  // texels 0 and 2 hold the means
                out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(m));
                out[x + 1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(m, 8)));
            }
#endif
            for (; x < h.width; ++x) {
                const int x0 = 2 * x, x1 = std::min(2 * x + 1, width - 1);  // a last odd column counts twice
                out[x] = mean(mean(a[x0], b[x0]), mean(a[x1], b[x1]));
            }
            for (x = 0; x < h.width && opaque; ++x) opaque = (out[x] >> 24) == 255;
        }
        h.BuildRuns(opaque);
        h.version = version;
    }
    return half->Halved(level - 1);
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
#if defined(__SSE2__)
// Over() for four pixels; the stored result, skipping the load when the sources are all opaque or clear.
inline void Over4(std::uint32_t* d, __m128i src) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_srli_epi32(src, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), src);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i inv = _mm_sub_epi32(_mm_set1_epi32(256), a);
    const __m128i inv16 = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
    const __m128i lo =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(inv16, inv16)), 8);
    const __m128i hi =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(inv16, inv16)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_add_epi8(src, _mm_packus_epi16(lo, hi)));
}
// TintFactors applied to four pixels (`f` holds the factors of one pixel's bytes, twice).
inline __m128i Tint4(__m128i c, __m128i f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), f), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), f), 8);
    return _mm_packus_epi16(lo, hi);
}
// The texels under four destination columns: one load when they are neighbours.
inline __m128i Gather4(const std::uint32_t* row, const int* c) {
    if (c[3] - c[0] == 3) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c[0]));
    return _mm_setr_epi32(static_cast<int>(row[c[0]]), static_cast<int>(row[c[1]]),
                          static_cast<int>(row[c[2]]), static_cast<int>(row[c[3]]));
}
#endif

// Over() for `n` consecutive pixels.
void BlendOver(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) Over4(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
    for (; i < n; ++i) d[i] = Over(s[i], d[i]);
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DIFFGAME_AVX2_COPY 1
// The processor can run the AVX2 code below (asked once, at start; the build itself targets plain x86-64).
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
inline bool HasAvx2() {
    return kHasAvx2;
}
// d[i] = row[c[i]] for columns that step by 0 or 1 (a row drawn at its size or larger): eight texels read
// at once hold the next eight pixels' texels, which one permute puts in place. Reads up to seven texels
// past the last one used (SoftTexture::kPad covers the texture's end).
__attribute__((target("avx2"))) void CopyTexelsAvx2(std::uint32_t* d, const std::uint32_t* row, const int* c,
                                                    int n) {
    int i = 0;
    for (;;) {
        for (; i + 8 <= n; i += 8) {
            const __m256i cols = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + i));
            const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + c[i]));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(d + i),
                _mm256_permutevar8x32_epi32(texels, _mm256_sub_epi32(cols, _mm256_set1_epi32(c[i]))));
        }
        // The last few: the eight ending at n again (a copy may write a pixel twice), else one by one.
        if (i == n || n < 8) break;
        i = n - 8;
    }
    for (; i < n; ++i) d[i] = row[c[i]];
}
#endif

// d[i] = row[c[i]] for `n` columns (nondecreasing texel columns; `unitSteps`: each one 0 or 1 on from the
// one before).
void CopyTexels(std::uint32_t* d, const std::uint32_t* row, const int* c, int n, bool unitSteps) {
#if defined(DIFFGAME_AVX2_COPY)
    if (unitSteps && HasAvx2()) {
        CopyTexelsAvx2(d, row, c, n);
        return;
    }
#else
    (void)unitSteps;
#endif
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Gather4(row, c + i));
#endif
    for (; i < n; ++i) d[i] = row[c[i]];
}
#if defined(DIFFGAME_AVX2_COPY)
// The tint's factors for four texels' channels in B, G, R, A order, as sixteen 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i TintVector(const TintFactors& tint) {
    const auto b = static_cast<short>(tint.b), g = static_cast<short>(tint.g), r = static_cast<short>(tint.r),
               a = static_cast<short>(tint.a);
    return _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
}

// Over4 for eight pixels (the same sums, lane by lane).
__attribute__((target("avx2"))) inline void Over8(std::uint32_t* d, __m256i src) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a = _mm256_srli_epi32(src, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255))) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), src);
        return;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) return;
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(256), a);
    const __m256i inv16 = _mm256_or_si256(inv, _mm256_slli_epi32(inv, 16));
    const __m256i lo = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_unpacklo_epi32(inv16, inv16)), 8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_unpackhi_epi32(inv16, inv16)), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_add_epi8(src, _mm256_packus_epi16(lo, hi)));
}
// The texels under eight destination columns that step by 0 or 1, tinted by the factors `f` when asked.
__attribute__((target("avx2"))) inline __m256i Texels8(const std::uint32_t* row, const int* c, bool tinted,
                                                       __m256i f) {
    const __m256i cols = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c));
    const __m256i t =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + c[0])),
                                    _mm256_sub_epi32(cols, _mm256_set1_epi32(c[0])));
    if (!tinted) return t;
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), f), 8),
                               _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), f), 8));
}
// BlendTexels for columns that step by 0 or 1, eight pixels at a time (texels put in place as in
// CopyTexelsAvx2). `room` (>= n) columns from d on belong to the quad: a last group of fewer than eight is
// blended as eight when they fit, the columns past n with clear texels (which leave their pixels as they
// are).
__attribute__((target("avx2"))) void BlendTexelsAvx2(std::uint32_t* d, const std::uint32_t* row, const int* c,
                                                     int n, int room, const TintFactors& tint) {
    const __m256i f = TintVector(tint);
    int i = 0;
    for (; i + 8 <= n; i += 8) Over8(d + i, Texels8(row, c + i, tint.tinted, f));
    if (i == n) return;
    if (i + 8 <= room) {
        // c[n..] lie past the run but inside the quad's columns (room), still stepping by 0 or 1.
        const __m256i keep =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        Over8(d + i, _mm256_and_si256(Texels8(row, c + i, tint.tinted, f), keep));
        return;
    }
    for (; i < n; ++i) d[i] = Over(tint.tinted ? tint(row[c[i]]) : row[c[i]], d[i]);
}
// BlendTexelsAvx2 for a row drawn at its size (pixel i reads texel s[i]): straight loads, no permute.
// The texels s[0..8), tinted by the factors `f` when asked.
__attribute__((target("avx2"))) inline __m256i Span8(const std::uint32_t* s, bool tinted, __m256i f) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    if (!tinted) return t;
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), f), 8),
                               _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), f), 8));
}
// BlendTexelsAvx2 for a row drawn at its size (pixel i reads texel s[i]): straight loads, no permute.
__attribute__((target("avx2"))) void BlendSpanAvx2(std::uint32_t* d, const std::uint32_t* s, int n, int room,
                                                   const TintFactors& tint) {
    const __m256i f = TintVector(tint);
    int i = 0;
    for (; i + 8 <= n; i += 8) Over8(d + i, Span8(s + i, tint.tinted, f));
    if (i == n) return;
    if (i + 8 <= room) {
        const __m256i keep =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        Over8(d + i, _mm256_and_si256(Span8(s + i, tint.tinted, f), keep));
        return;
    }
    for (; i < n; ++i) d[i] = Over(tint.tinted ? tint(s[i]) : s[i], d[i]);
}
#endif

// The tinted texels row[c[i]] over d[i] for `n` columns (nondecreasing texel columns; `unitSteps` as for
// CopyTexels; `room` as for BlendTexelsAvx2).
void BlendTexels(std::uint32_t* d, const std::uint32_t* row, const int* c, int n, int room, bool unitSteps,
                 const TintFactors& tint) {
#if defined(DIFFGAME_AVX2_COPY)
    if (unitSteps && HasAvx2()) {
        BlendTexelsAvx2(d, row, c, n, room, tint);
        return;
    }
#else
    (void)unitSteps, (void)room;
#endif
    int i = 0;
#if defined(__SSE2__)
    const __m128i f =
        _mm_setr_epi16(static_cast<short>(tint.b), static_cast<short>(tint.g), static_cast<short>(tint.r),
                       static_cast<short>(tint.a), static_cast<short>(tint.b), static_cast<short>(tint.g),
                       static_cast<short>(tint.r), static_cast<short>(tint.a));
    if (tint.tinted)
        for (; i + 4 <= n; i += 4) Over4(d + i, Tint4(Gather4(row, c + i), f));
    else
        for (; i + 4 <= n; i += 4) Over4(d + i, Gather4(row, c + i));
#endif
    for (; i < n; ++i) d[i] = Over(tint.tinted ? tint(row[c[i]]) : row[c[i]], d[i]);
}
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

#if defined(DIFFGAME_AVX2_COPY)
namespace {
// SoftwareQuad's texel column of each destination column x0, x0 + 1, ... eight at a time (the same sums
// lane by lane; rows alike); returns the first column not done (fewer than eight before x1).
__attribute__((target("avx2"))) int ColumnsAvx2(int* out, int x0, int x1, float dstX, float dstW, float srcX,
                                                float srcW, bool flipX, int tw) {
    const __m256 half = _mm256_set1_ps(0.5f), dx = _mm256_set1_ps(dstX), dw = _mm256_set1_ps(dstW);
    const __m256 sx = _mm256_set1_ps(srcX), sw = _mm256_set1_ps(srcW), one = _mm256_set1_ps(1.f);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), last = _mm256_set1_epi32(tw - 1);
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256 px = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), lanes));
        __m256 f = _mm256_div_ps(_mm256_sub_ps(_mm256_add_ps(px, half), dx), dw);
        if (flipX) f = _mm256_sub_ps(one, f);
        const __m256i col = _mm256_cvttps_epi32(_mm256_floor_ps(_mm256_add_ps(sx, _mm256_mul_ps(f, sw))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - x0)),
                            _mm256_min_epi32(_mm256_max_epi32(col, _mm256_setzero_si256()), last));
    }
    return x;
}
}  // namespace
#endif

namespace {
// The texel index (column or row, below `size`) under each destination pixel p0 ... p1 - 1 of a quad
// reaching from dstStart over dstSize pixels and reading srcStart over srcSize texels, mirrored when asked.
void TexelIndices(std::vector<int>& out, int p0, int p1, float dstStart, float dstSize, float srcStart,
                  float srcSize, bool flip, int size) {
    out.resize(static_cast<std::size_t>(p1 - p0));
    int p = p0;
#if defined(DIFFGAME_AVX2_COPY)
    if (HasAvx2()) p = ColumnsAvx2(out.data(), p0, p1, dstStart, dstSize, srcStart, srcSize, flip, size);
#endif
    for (; p < p1; ++p) {
        float f = (p + 0.5f - dstStart) / dstSize;
        if (flip) f = 1.f - f;
        out[static_cast<std::size_t>(p - p0)] =
            std::clamp(static_cast<int>(std::floor(srcStart + f * srcSize)), 0, size - 1);
    }
}
}  // namespace

void SdlRenderDevice::SoftwareQuad(const Texture* texture, const Rect& srcRect, const Rect& dst, bool flipX,
                                   bool flipY, Color color, BlendMode blend) {
    SoftTexture* picked = &SoftwarePixels(texture);
    Rect src = srcRect;
    // Shrunk to half or less: the halved copy nearest the drawn size (the way a graphics card picks its
    // nearest smaller copy), so a small map of the picture reads few texels and shows it smoothed.
    const float shrink = dst.width > 0.f && dst.height > 0.f
                             ? std::min(std::fabs(src.width / dst.width), std::fabs(src.height / dst.height))
                             : 0.f;
    if (shrink >= 2.f && std::isfinite(shrink) && !picked->uniform) {
        const int level =
            std::min(SoftTexture::kMaxHalvings, static_cast<int>(std::lround(std::log2(shrink))));
        picked = &picked->Halved(level);
        const float scale = std::ldexp(1.f, -level);
        src = Rect(src.x * scale, src.y * scale, src.width * scale, src.height * scale);
    }
    const SoftTexture& soft = *picked;
    const std::uint32_t* tex = soft.texels.data();
    const int tw = soft.width, th = soft.height;
    const auto [cx0, cy0, cx1, cy1] = SurfaceClip();
    // Pixels whose centres lie inside the destination.
    const int x0 = std::max(cx0, static_cast<int>(std::ceil(dst.x - 0.5f)));
    const int x1 = std::min(cx1, static_cast<int>(std::ceil(dst.xMax() - 0.5f)));
    const int y0 = std::max(cy0, static_cast<int>(std::ceil(dst.y - 0.5f)));
    const int y1 = std::min(cy1, static_cast<int>(std::ceil(dst.yMax() - 0.5f)));
    if (x1 <= x0 || y1 <= y0 || dst.width <= 0.f || dst.height <= 0.f) return;
    const int n = x1 - x0;
    const int pitch = _Surface->pitch / 4;
    auto* out = static_cast<std::uint32_t*>(_Surface->pixels);
    const TintFactors tint(color);
    if (soft.uniform && (blend == BlendMode::Alpha || blend == BlendMode::Opaque)) {
        // A plain colour (a bar, a divider, a panel's fill): every pixel gets the same texel.
        std::uint32_t c = tint.tinted ? tint(tex[0]) : tex[0];
        if (blend == BlendMode::Opaque) c |= 0xFF000000u;
        if (c >> 24 == 0) return;
        std::vector<std::uint32_t>& fill = _Gathered;
        if (c >> 24 != 255) fill.assign(static_cast<std::size_t>(n), c);
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* d = out + static_cast<std::size_t>(y) * pitch + x0;
            if (c >> 24 == 255)
                std::fill_n(d, n, c);
            else
                BlendOver(d, fill.data(), n);
        }
        return;
    }
    std::vector<int>& cols = _Cols;
    TexelIndices(cols, x0, x1, dst.x, dst.width, src.x, src.width, flipX, tw);
    bool unitSteps = true;  // a row drawn at its size or larger, left to right
    for (int i = 1; i < n && unitSteps; ++i) {
        const int step = cols[static_cast<std::size_t>(i)] - cols[static_cast<std::size_t>(i) - 1];
        unitSteps = step == 0 || step == 1;
    }
    const bool tinted = tint.tinted;
    if (blend == BlendMode::Alpha && texture->isOpaque() && !tinted) blend = BlendMode::Opaque;
    const int* c = cols.data();
    std::vector<int>& rows = _Rows;  // the texel row of each destination row
    TexelIndices(rows, y0, y1, dst.y, dst.height, src.y, src.height, flipY, th);
    auto texelRow = [&](int y) { return rows[static_cast<std::size_t>(y - y0)]; };

    if (blend == BlendMode::Opaque && texture->isOpaque() && !tinted && !flipX) {
        // A whole opaque picture: each row is copied, and a row that reads the same texel row as the one
        // above is that row again.
        int lastSy = -1;
        for (int y = y0; y < y1; ++y) {
            const int sy = texelRow(y);
            std::uint32_t* d = out + static_cast<std::size_t>(y) * pitch + x0;
            if (sy == lastSy)
                std::memcpy(d, d - pitch, static_cast<std::size_t>(n) * 4);
            else
                CopyTexels(d, tex + static_cast<std::size_t>(sy) * tw, c, n, unitSteps);
            lastSy = sy;
        }
        return;
    }
    if (blend == BlendMode::Alpha && !flipX) {
        // Only the visible runs of each texel row: opaque ones copied (blended when tinted), the rest
        // blended; clear texels are never visited. firstAt maps a texel column to the first destination
        // column reading it (or a later one).
        const int colLo = c[0], colHi = c[n - 1];
        // Drawn at its size: pixel i reads texel colLo + i, and runs are copied and blended straight.
        const bool atSize = unitSteps && colHi - colLo == n - 1;
        std::vector<int>& firstAt = _FirstAt;
        if (!atSize) {
            firstAt.assign(static_cast<std::size_t>(colHi - colLo) + 2, -1);
            for (int i = n - 1; i >= 0; --i) firstAt[static_cast<std::size_t>(c[i] - colLo)] = i;
            firstAt[static_cast<std::size_t>(colHi - colLo) + 1] = n;
            if (!unitSteps)  // a texel column no pixel reads: the next one read
                for (int t = colHi - colLo; t >= 0; --t)
                    if (firstAt[static_cast<std::size_t>(t)] < 0)
                        firstAt[static_cast<std::size_t>(t)] = firstAt[static_cast<std::size_t>(t) + 1];
        }
        auto firstReading = [&](int t) {
            return atSize ? t - colLo : firstAt[static_cast<std::size_t>(t - colLo)];
        };
        using Run = SoftTexture::Run;
        int lastSy = -1;
        const Run* first = nullptr;  // lastSy's first run reaching past colLo
        for (int y = y0; y < y1; ++y) {
            const int sy = texelRow(y);
            const std::uint32_t* row = tex + static_cast<std::size_t>(sy) * tw;
            std::uint32_t* d = out + static_cast<std::size_t>(y) * pitch + x0;
            const Run* rEnd = soft.runs.data() + soft.rowRuns[static_cast<std::size_t>(sy) + 1];
            const Run* r = first;
            if (sy != lastSy) {
                // The first run reaching past colLo: from the first one reaching into colLo's stretch of
                // columns on. A row reading the same texel row as the one above starts where it did.
                r = soft.runs.data() +
                    soft.bucketRuns[static_cast<std::size_t>(sy) * static_cast<std::size_t>(soft.buckets) +
                                    static_cast<std::size_t>(colLo >> SoftTexture::kBucketShift)];
                while (r < rEnd && r->end <= colLo) ++r;
                first = r;
                lastSy = sy;
            }
            for (; r < rEnd && r->start <= colHi; ++r) {
                const int i0 = firstReading(std::max(r->start, colLo));
                const int i1 = firstReading(std::min(r->end, colHi + 1));
                if (i1 <= i0) continue;
#if defined(DIFFGAME_AVX2_COPY)
                if (atSize && HasAvx2()) {
                    if (r->opaque && !tinted)
                        std::memcpy(d + i0, row + colLo + i0, static_cast<std::size_t>(i1 - i0) * 4);
                    else
                        BlendSpanAvx2(d + i0, row + colLo + i0, i1 - i0, n - i0, tint);
                    continue;
                }
#endif
                if (r->opaque && !tinted)
                    CopyTexels(d + i0, row, c + i0, i1 - i0, unitSteps);
                else
                    BlendTexels(d + i0, row, c + i0, i1 - i0, n - i0, unitSteps, tint);
            }
        }
        return;
    }
    // Everything else (mirrored columns, opaque writes of texels with alpha, additive, multiply): texel by
    // texel.
    std::vector<std::uint32_t>& gathered = _Gathered;
    gathered.resize(static_cast<std::size_t>(n));
    int lastSy = -1;
    for (int y = y0; y < y1; ++y) {
        const int sy = texelRow(y);
        const std::uint32_t* row = tex + static_cast<std::size_t>(sy) * tw;
        std::uint32_t* d = out + static_cast<std::size_t>(y) * pitch + x0;
        switch (blend) {
            case BlendMode::Opaque:
                if (!tinted)
                    for (int i = 0; i < n; ++i) d[i] = row[c[i]] | 0xFF000000u;
                else
                    for (int i = 0; i < n; ++i) d[i] = tint(row[c[i]]) | 0xFF000000u;
                break;
            case BlendMode::Alpha:
                // Gather the scaled row first (once for rows that read the same texel row), then blend it
                // four pixels at a time.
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

#if defined(DIFFGAME_AVX2_COPY)
namespace {
// Where a turned sprite's row meets its pixels: the pixel centre x0 + k + 0.5 lies at s + k * sx along the
// first edge and t + k * tx along the second, and reads the texel under (u + k * ux, w + k * vx).
struct TurnedRow {
    float s, t, u, w, sx, tx, ux, vx;
};
// The row's alpha-blended pixels from x on, eight at a time (the same sums as the four-pixel loop, lane
// by lane); returns where it stopped (fewer than eight pixels before xEnd).
__attribute__((target("avx2"))) int BlendTurnedRowAvx2(std::uint32_t* d, int x, int xEnd, int x0,
                                                       const TurnedRow& r, const std::uint32_t* tex, int tw,
                                                       int th, const TintFactors& tint) {
    const __m256i f = TintVector(tint);
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.f);
    const __m256i izero = _mm256_setzero_si256();
    const __m256i colMax = _mm256_set1_epi32(tw - 1), rowMax = _mm256_set1_epi32(th - 1);
    const __m256i width = _mm256_set1_epi32(tw);
    const __m256 lanes = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const float tW = static_cast<float>(tw), tH = static_cast<float>(th);
    for (; x + 8 <= xEnd; x += 8) {
        const __m256 k = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x - x0)), lanes);
        const __m256 ps = _mm256_add_ps(_mm256_set1_ps(r.s), _mm256_mul_ps(k, _mm256_set1_ps(r.sx)));
        const __m256 pt = _mm256_add_ps(_mm256_set1_ps(r.t), _mm256_mul_ps(k, _mm256_set1_ps(r.tx)));
        const __m256 in = _mm256_and_ps(
            _mm256_and_ps(_mm256_cmp_ps(ps, zero, _CMP_GE_OQ), _mm256_cmp_ps(ps, one, _CMP_LT_OQ)),
            _mm256_and_ps(_mm256_cmp_ps(pt, zero, _CMP_GE_OQ), _mm256_cmp_ps(pt, one, _CMP_LT_OQ)));
        if (_mm256_movemask_ps(in) == 0) continue;
        const __m256 pu = _mm256_add_ps(_mm256_set1_ps(r.u), _mm256_mul_ps(k, _mm256_set1_ps(r.ux)));
        const __m256 pw = _mm256_add_ps(_mm256_set1_ps(r.w), _mm256_mul_ps(k, _mm256_set1_ps(r.vx)));
        const __m256i col = _mm256_min_epi32(
            _mm256_max_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(pu, _mm256_set1_ps(tW))), izero), colMax);
        const __m256i row = _mm256_min_epi32(
            _mm256_max_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(pw, _mm256_set1_ps(tH))), izero), rowMax);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(row, width), col);
        __m256i c = _mm256_mask_i32gather_epi32(izero, reinterpret_cast<const int*>(tex), index,
                                                _mm256_castps_si256(in), 4);
        if (tint.tinted)
            c = _mm256_packus_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(c, izero), f), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(c, izero), f), 8));
        Over8(d + x, c);
    }
    return x;
}
}  // namespace
#endif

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

    const std::uint32_t* tex = SoftwarePixels(texture).texels.data();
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
        const float s = dx * sx + dy * sy, t = dx * tx + dy * ty;
        const float u = v[0].u + eu * s + fu * t, w = v[0].v + ev * s + fv * t;
        std::uint32_t* d = out + static_cast<std::size_t>(y) * pitch;
        // The columns where both s and t can lie in [0, 1), a pixel wider each side than the exact span
        // (the test below still decides each pixel); outside them nothing is looked at.
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
        for (const auto& [start, step] : {std::pair{s, sx}, std::pair{t, tx}}) {
            if (step == 0.f) {
                if (start < 0.f || start >= 1.f) hi = lo;
                continue;
            }
            const float a = x0 - start / step, b = x0 + (1.f - start) / step;
            lo = std::max(lo, std::min(a, b) - 1.f);
            hi = std::min(hi, std::max(a, b) + 1.f);
        }
        const int xLo = hi > lo ? static_cast<int>(lo) : x1, xHi = static_cast<int>(std::ceil(hi));
        // Each pixel's place is reckoned from the row's start (not stepped from its neighbour's), so the
        // pixels of a row do not wait on one another, and four of them are worked out at once.
        int x = std::max(x0, xLo);
        const int xEnd = std::min(x1, xHi);
#if defined(__SSE2__)
        if (blend == BlendMode::Alpha) {
            const __m128i f = _mm_setr_epi16(static_cast<short>(tint.b), static_cast<short>(tint.g),
                                             static_cast<short>(tint.r), static_cast<short>(tint.a),
                                             static_cast<short>(tint.b), static_cast<short>(tint.g),
                                             static_cast<short>(tint.r), static_cast<short>(tint.a));
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f);
            const __m128i colMax = _mm_set1_epi32(tw - 1), rowMax = _mm_set1_epi32(th - 1);
            auto clampTo = [](__m128i i, __m128i max) {
                i = _mm_andnot_si128(_mm_srai_epi32(i, 31), i);  // below 0: 0
                const __m128i over = _mm_cmpgt_epi32(i, max);
                return _mm_or_si128(_mm_and_si128(over, max), _mm_andnot_si128(over, i));
            };
#if defined(DIFFGAME_AVX2_COPY)
            if (HasAvx2())
                x = BlendTurnedRowAvx2(d, x, xEnd, x0, {s, t, u, w, sx, tx, ux, vx}, tex, tw, th, tint);
#endif
            for (; x + 4 <= xEnd; x += 4) {
                const __m128 k = _mm_add_ps(_mm_set1_ps(static_cast<float>(x - x0)), _mm_setr_ps(0, 1, 2, 3));
                const __m128 ps = _mm_add_ps(_mm_set1_ps(s), _mm_mul_ps(k, _mm_set1_ps(sx)));
                const __m128 pt = _mm_add_ps(_mm_set1_ps(t), _mm_mul_ps(k, _mm_set1_ps(tx)));
                const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(ps, zero), _mm_cmplt_ps(ps, one)),
                                             _mm_and_ps(_mm_cmpge_ps(pt, zero), _mm_cmplt_ps(pt, one)));
                const int inside = _mm_movemask_ps(in);
                if (inside == 0) continue;
                const __m128 pu = _mm_add_ps(_mm_set1_ps(u), _mm_mul_ps(k, _mm_set1_ps(ux)));
                const __m128 pw = _mm_add_ps(_mm_set1_ps(w), _mm_mul_ps(k, _mm_set1_ps(vx)));
                alignas(16) int cols[4], rows[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(cols),
                                clampTo(_mm_cvttps_epi32(_mm_mul_ps(pu, _mm_set1_ps(tW))), colMax));
                _mm_store_si128(reinterpret_cast<__m128i*>(rows),
                                clampTo(_mm_cvttps_epi32(_mm_mul_ps(pw, _mm_set1_ps(tH))), rowMax));
                auto texel = [&](int j) {
                    return (inside >> j) & 1
                               ? static_cast<int>(tex[static_cast<std::size_t>(rows[j]) * tw + cols[j]])
                               : 0;
                };
                const __m128i c = _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
                Over4(d + x, tint.tinted ? Tint4(c, f) : c);
            }
        }
#endif
        for (; x < xEnd; ++x) {
            const float k = static_cast<float>(x - x0);
            const float ps = s + k * sx, pt = t + k * tx;
            if (ps < 0.f || ps >= 1.f || pt < 0.f || pt >= 1.f) continue;
            const int col = std::clamp(static_cast<int>((u + k * ux) * tW), 0, tw - 1);
            const int row = std::clamp(static_cast<int>((w + k * vx) * tH), 0, th - 1);
            std::uint32_t c = tex[static_cast<std::size_t>(row) * tw + col];
            if (c == 0 && blend == BlendMode::Alpha) continue;  // a clear texel leaves the pixel as it is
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
