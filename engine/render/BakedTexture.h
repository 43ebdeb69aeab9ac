#pragma once
// The atlas pixels in a form that loads faster than PNG: a small header and the straight RGBA rows
// (top row first) in checksummed zstd frames, one frame per band of rows so bands can be decoded at once.
//
//   "DGTEX1\0\0"  width u32  height u32  bandRows u32  bandCount u32  bandCount x compressed size u32
//   then the frames, each band of bandRows rows (the last may be shorter). Integers little-endian.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class BakedTexture {
public:
    /// The band height of Write's files unless told otherwise.
    static constexpr int kDefaultBandRows = 256;

    /// Writes straight RGBA pixels in bands of `bandRows` rows; false with `error` set on failure. Short
    /// bands suit a picture that is read a window at a time (ReadWindow decodes each band through a
    /// scratch buffer of one band).
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error, int bandRows = kDefaultBandRows);
    /// Reads a baked texture into `rgba` (resized as needed, so a buffer can be reused), decoding bands
    /// on up to `threads` threads (no more than the processors the program may use); false with `error`
    /// set when the file is missing or damaged.
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::string& error, int threads = 2);

    /// A part of a texture: its top-left pixel (rows counted from the top) and its size.
    struct Window {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    };
    /// Chooses the part to read once the texture's size (`width`, `height`) is known.
    using WindowChoice = std::function<Window(int width, int height)>;
    /// Reads only the window `choose` gives into `rgba` (its width x height straight RGBA pixels); only
    /// the bands it touches are decoded. `width` and `height` are the whole texture's. False with `error`
    /// set when the file is missing or damaged or the window does not lie inside the texture.
    static bool ReadWindow(const std::string& path, const WindowChoice& choose, int& width, int& height,
                           std::vector<std::uint8_t>& rgba, std::string& error, int threads = 2);
};

}  // namespace engine
