/*
 * Reads a file into a string under a size limit, reporting failure through the error text. A file
 * of known size is read in one go; a loop then takes whatever is left and enforces the limit.
 */
#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {

namespace {

// Rounds down to whole megabytes; below one megabyte it gives the exact byte count.
std::string Megabytes(std::size_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> TextFile::Read(const std::string& path, const FileKind& kind, std::string& error) {
    std::error_code ec;
    // Checked first because on some platforms opening a directory succeeds and only the read
    // fails.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a directory, not a " + std::string(kind.Name);
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // Read in pieces up to one byte past the limit: a device or a pipe has no size to ask for first.
    std::string text;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size <= kind.MaxBytes) {
        text.resize(static_cast<std::size_t>(size));
        // Trims the string to what was really read, in case the file has shrunk.
        text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    }
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) break;
        // Tested before appending; exactly MaxBytes still passes.
        if (text.size() + n > kind.MaxBytes) {
            error = "is larger than the " + Megabytes(kind.MaxBytes) + " a " + kind.Name + " may have";
            return std::nullopt;
        }
        text.append(buffer, n);
    }
    // fread returns 0 both at the end and on failure; ferror tells them apart.
    if (std::ferror(file.get())) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
