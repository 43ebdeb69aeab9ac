#pragma once
// The atlas pixels in a form that loads faster than PNG: a small header and the straight RGBA rows
// (top row first) in checksummed zstd frames, one frame per band of rows so bands can be decoded at once.
//
//   "DGTEX1\0\0"  width u32  height u32  bandRows u32  bandCount u32  bandCount x compressed size u32
//   then the frames, each band of bandRows rows (the last may be shorter). Integers little-endian.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class BakedTexture {
public:
    /// Writes straight RGBA pixels; false with `error` set on failure.
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
    /// Reads a baked texture into `rgba` (resized as needed, so a buffer can be reused), decoding bands
    /// on up to `threads` threads; false with `error` set when the file is missing or damaged.
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::string& error, int threads = 2);
};

}  // namespace engine
