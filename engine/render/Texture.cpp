/*
 * Holds RGBA images in memory, reads and writes them as PNG through libpng, and makes resized
 * copies. Pixels are four bytes each in rows stored top-down, while GetPixel and SetPixel count y
 * from the bottom. An opacity flag and a version number go with the pixels: direct edits leave
 * both alone, so Apply has to follow a batch of them. Resizing runs across the rows first and then
 * down the columns, with the weights for each axis worked out beforehand.
 */
#include "engine/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {

namespace {
// Clamps before scaling, so out-of-range colours cannot wrap round; 0.5 gives 127.5, which rounds
// to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

// The buffer is sized from the raised members and not from the arguments, so a request for 0 by 0
// still holds one pixel of four bytes.
Texture::Texture(int width, int height, Color fill)
    : _Width(std::max(width, 1)),
      _Height(std::max(height, 1)),
      _Pixels(static_cast<std::size_t>(_Width) * static_cast<std::size_t>(_Height) * 4) {
    const std::uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    if (c[0] | c[1] | c[2] | c[3])  // a clear fill is what the new buffer already holds
        for (std::size_t i = 0; i < _Pixels.size(); i += 4)
            std::copy(c, c + 4, _Pixels.begin() + static_cast<long>(i));
    _Opaque = c[3] == 255;
}

Texture::Texture(std::vector<std::uint8_t>&& rgba, int width, int height)
    : _Width(std::max(width, 1)), _Height(std::max(height, 1)), _Pixels(std::move(rgba)) {
    // Every reader indexes by width and height, so a buffer of another length is replaced by clear
    // pixels of the right length.
    if (_Pixels.size() != static_cast<std::size_t>(_Width) * static_cast<std::size_t>(_Height) * 4) {
        Log::Error("Texture pixels do not match its size " + std::to_string(_Width) + "x" +
                   std::to_string(_Height));
        _Pixels.assign(static_cast<std::size_t>(_Width) * static_cast<std::size_t>(_Height) * 4, 0);
    }
    ComputeOpacity();
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::string error;
    const auto bytes = TextFile::Read(path, FileKinds::PngImage, error);
    if (!bytes) {
        Log::Error("Texture <" + path + "> " + error);
        return nullptr;
    }
    auto t = DecodePng(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), path);
    if (t) t->SetName(path);
    return t;
}

std::shared_ptr<Texture> Texture::DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    return DecodePng(bytes.data(), bytes.size(), name);
}

std::shared_ptr<Texture> Texture::DecodePng(const std::uint8_t* bytes, std::size_t size,
                                            const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The empty case is tested first, so libpng is not called for it and image.message is not
    // used.
    if (size == 0 || !png_image_begin_read_from_memory(&image, bytes, size)) {
        Log::Error("Cannot read PNG <" + name + ">: " + (size == 0 ? "empty file" : image.message));
        png_image_free(&image);
        return nullptr;
    }
    // Deflate expands at most 1032 to 1, and no row holds less than one bit a pixel plus its filter byte.
    const std::uint64_t w = image.width, h = image.height;
    // A 100x100 image needs at least 100 * (1 + 13) = 1400 raw bytes, so a file of one byte (1032
    // at most) is refused and one of two bytes passes this test. The sums are 64-bit, and the
    // check comes before the pixel buffer is allocated.
    const std::uint64_t leastRawBytes = h * (1 + (w + 7) / 8);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || w * h > kMaxPixels || leastRawBytes > size * 1032ull) {
        Log::Error("PNG size out of range <" + name + ">: " + std::to_string(w) + "x" + std::to_string(h) +
                   " in " + std::to_string(size) + " bytes");
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    auto t = std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, top row first, which matches the layout of
    // _Pixels. The format must be set to RGBA beforehand, as the buffer has four bytes for each
    // pixel.
    if (!png_image_finish_read(&image, nullptr, t->_Pixels.data(), 0, nullptr)) {
        Log::Error("Cannot decode PNG <" + name + ">: " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    t->_Name = name;
    // The constructor set the flag for its clear fill, and the decoder has since overwritten those
    // pixels.
    t->ComputeOpacity();
    return t;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _Width || y >= _Height) return Color::Clear();
    // Flips y into the stored order: in a texture 4 high, y 0 is row 3.
    const std::size_t i = (static_cast<std::size_t>(_Height - 1 - y) * _Width + x) * 4;
    return {_Pixels[i] / 255.f, _Pixels[i + 1] / 255.f, _Pixels[i + 2] / 255.f, _Pixels[i + 3] / 255.f};
}

// Writes outside the texture are ignored. Neither the version nor the opacity flag changes here,
// so anything cached against the version stays as it was until Apply.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _Width || y >= _Height) return;
    const std::size_t i = (static_cast<std::size_t>(_Height - 1 - y) * _Width + x) * 4;
    _Pixels[i] = ToByte(c.r);
    _Pixels[i + 1] = ToByte(c.g);
    _Pixels[i + 2] = ToByte(c.b);
    _Pixels[i + 3] = ToByte(c.a);
}

void Texture::Apply() {
    ++_Version;
    ComputeOpacity();
}

// Stops at the first alpha below 255, so only a fully opaque texture is scanned to the end.
void Texture::ComputeOpacity() {
    _Opaque = true;
    for (std::size_t i = 3; i < _Pixels.size(); i += 4)
        if (_Pixels[i] != 255) {
            _Opaque = false;
            return;
        }
}

std::vector<std::uint8_t> Texture::EncodePng() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_Width);
    image.height = static_cast<png_uint_32>(_Height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgb;
    const void* src = _Pixels.data();
    // An opaque image is written without its alpha channel, three bytes a pixel. This trusts the
    // flag, so edits must have been applied before encoding.
    if (_Opaque) {
        image.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<std::size_t>(_Width) * _Height * 3);
        for (std::size_t i = 0, j = 0; i < _Pixels.size(); i += 4, j += 3)
            std::copy_n(&_Pixels[i], 3, &rgb[j]);
        src = rgb.data();
    }
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the size needed; the second writes the data.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, src, 0, nullptr)) {
        Log::Error(std::string("Cannot encode PNG: ") + image.message);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, src, 0, nullptr)) {
        Log::Error(std::string("Cannot encode PNG: ") + image.message);
        return {};
    }
    // The second call sets size to the bytes really written, so any excess is cut off.
    out.resize(size);
    return out;
}

bool Texture::SavePng(const std::string& path) const {
    const auto bytes = EncodePng();
    // EncodePng has already logged the failure, and returning before fopen leaves an existing file
    // untouched.
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("Cannot write PNG <" + path + ">");
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closed even after a short write, so the handle is not leaked. The result counts, because
    // buffered bytes may reach the disk only now.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        Log::Error("Cannot write PNG <" + path + ">");
        return false;
    }
    return true;
}

}  // namespace engine

namespace engine {

namespace {

// The source pixels each output pixel of one axis takes, with their weights (summing to 1).
struct Taps {
    // weights[k] belongs to source pixel first + k.
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taps> AxisTaps(int from, int to) {
    std::vector<Taps> taps(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;  // source pixels per output pixel
    for (int i = 0; i < to; ++i) {
        Taps& t = taps[static_cast<std::size_t>(i)];
        if (ratio >= 1.0) {
            // Shrinking: the area of the source that the output pixel covers.
            const double a = i * ratio, b = (i + 1) * ratio;
            // Going from 5 pixels to 2 the ratio is 2.5: output 0 covers 0 to 2.5 and takes pixels
            // 0, 1, 2 with weights 0.4, 0.4, 0.2, and output 1 takes 2, 3, 4 with 0.2, 0.4, 0.4.
            // The cap at from - 1 below stops rounding in b from reaching past the last pixel.
            t.first = static_cast<int>(std::floor(a));
            const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
            for (int k = t.first; k <= last; ++k)
                t.weights.push_back(
                    static_cast<float>((std::min(b, k + 1.0) - std::max(a, static_cast<double>(k))) / ratio));
        } else {
            // Enlarging: linear between the two nearest source pixel centres.
            const double c = (i + 0.5) * ratio - 0.5;
            // Going from 2 pixels to 4 the centres fall at -0.25, 0.25, 0.75 and 1.25. The outer
            // two have a neighbour missing and copy the edge pixel; the second mixes 0.75 of pixel
            // 0 with 0.25 of pixel 1.
            const int k = static_cast<int>(std::floor(c));
            const float f = static_cast<float>(c - k);
            t.first = std::clamp(k, 0, from - 1);
            if (k < 0 || k + 1 >= from)
                t.weights = {1.f};
            else
                t.weights = {1.f - f, f};
        }
    }
    return taps;
}

}  // namespace

std::shared_ptr<Texture> Texture::Resampled(float scale) const {
    if (!(scale > 0.f) || _Width <= 0 || _Height <= 0) return nullptr;
    // Tiny scales still leave one pixel: 3 wide at 0.1 rounds to 0 and is raised to 1.
    const int w = std::max(1, static_cast<int>(std::lround(_Width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(_Height * scale)));
    const std::vector<Taps> tx = AxisTaps(_Width, w), ty = AxisTaps(_Height, h);
    // Premultiplied floats, so transparent pixels lend no colour to their neighbours.
    std::vector<float> rows(static_cast<std::size_t>(_Height) * w * 4, 0.f);
    // First pass: narrows or widens each source row to w pixels but keeps the old height, so the
    // second pass only has to mix whole rows.
    for (int y = 0; y < _Height; ++y) {
        const std::uint8_t* src = &_Pixels[static_cast<std::size_t>(y) * _Width * 4];
        float* dst = &rows[static_cast<std::size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const Taps& t = tx[static_cast<std::size_t>(x)];
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const std::uint8_t* p = src + (static_cast<std::size_t>(t.first) + k) * 4;
                // Alpha stays on its 0 to 255 scale, so the colour sums hold colour times alpha
                // and a later division by the alpha sum restores them. Opaque red averaged evenly
                // with a clear pixel gives alpha 127.5 and red still 255.
                const float a = p[3] * t.weights[k];
                acc[0] += p[0] * a;
                acc[1] += p[1] * a;
                acc[2] += p[2] * a;
                acc[3] += a;
            }
            std::copy(acc, acc + 4, dst + static_cast<std::size_t>(x) * 4);
        }
    }
    auto out = std::make_shared<Texture>(w, h);
    out->SetName(_Name);
    std::vector<std::uint8_t>& px = out->mutablePixels();
    for (int y = 0; y < h; ++y) {
        const Taps& t = ty[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const float* p = &rows[((static_cast<std::size_t>(t.first) + k) * w + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weights[k];
            }
            std::uint8_t* d = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const float a = acc[3];
            // Guards the division below; a pixel with no coverage has no colour to recover.
            if (a <= 0.f) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            // Adding 0.5 before the truncating cast rounds to the nearest byte, and the clamp
            // keeps the sum from passing 255.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(std::clamp(acc[c] / a + 0.5f, 0.f, 255.f));
            d[3] = static_cast<std::uint8_t>(std::clamp(a + 0.5f, 0.f, 255.f));
        }
    }
    // The pixels were written directly into a texture created clear, so the opacity flag must be
    // worked out again before anyone reads it.
    out->Apply();
    return out;
}

}  // namespace engine
