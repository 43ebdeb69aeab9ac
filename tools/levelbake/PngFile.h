#pragma once
// RGBA PNG files through libpng. Writing is deterministic: no time, text or other chunks that change
// between runs, fixed compression settings.

#include <cstdint>
#include <string>
#include <vector>

namespace levelbake {

class PngFile {
public:
    /// Writes straight RGBA pixels (top row first) as an RGBA PNG; false with `error` set on failure.
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
    /// Reads any PNG as straight RGBA (top row first); false with `error` set on failure.
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::string& error);
};

}  // namespace levelbake
