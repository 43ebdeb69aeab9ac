/*
 * Encodes RGBA pixels into a PNG file and decodes a PNG back into the same layout, 4 bytes a pixel
 * with no padding between rows. Writing goes through libpng's low-level writer, whose errors jump
 * back to a setjmp point; reading uses the simplified png_image API, which reports errors by
 * return value. Both directions turn a failure into false and a message that starts with the path.
 */
#include "tools/levelbake/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace levelbake {

namespace {

// libpng reports errors by longjmp, so this part holds no C++ objects that need destroying.
bool EncodeRgba(FILE* file, int width, int height, const std::uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failed allocations: without `png`, `info` is null too, and
    // png_destroy_write_struct accepts a null struct.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Has to precede the calls below: an error in one of them lands here with a nonzero value.
    // `png` and `info` do not change after this point, so both still hold their values after the
    // jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    // The cast widens the row offset before it is multiplied, so a large picture does not overflow
    // int. `rgba` must hold width * height * 4 bytes.
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<std::size_t>(y) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                    std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    // stdio may still buffer bytes when the encoder returns; flushing here lets a late write error
    // be reported.
    if (!EncodeRgba(file.get(), width, height, rgba.data()) || std::fflush(file.get()) != 0) {
        error = path + ": PNG encoding or writing failed";
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                   std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows. On success this call releases the decoder state
    // itself, so only the failure paths free it.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace levelbake
