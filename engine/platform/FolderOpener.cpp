/*
 * Opens a folder by resolving its path to an absolute one free of links, turning that into a file
 * URL and passing it to SystemServices; a path that does not resolve to a folder is logged and
 * refused.
 */
#include "engine/platform/FolderOpener.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/SystemServices.h"

namespace engine {

std::string FolderOpener::FileUrl(const std::string& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text; a space
    // (0x20) becomes "%20".
    for (const unsigned char c : absolutePath) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

bool FolderOpener::Open(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::Error("Not a folder to open: <" + path + ">");
        return false;
    }
    // The game's own folder, not a link from outside: it takes the system's opener directly.
    return SystemServices::OpenUrl(FileUrl(folder.string()));
}

}  // namespace engine
