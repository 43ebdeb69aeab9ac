#include "engine/platform/FolderOpener.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool SystemOpen(const std::string& url) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("No desktop to open <" + url + "> on");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("The folder <" + url + "> could not be opened: " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::string FolderOpener::FileUrl(const std::string& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : absolutePath) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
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
    const std::string url = FileUrl(folder.string());
    return Opener() ? Opener()(url) : SystemOpen(url);
}

void FolderOpener::SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace engine
