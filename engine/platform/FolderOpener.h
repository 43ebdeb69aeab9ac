#pragma once
// Shows one of the game's own folders in the desktop's file manager: a file: URL handed to the system's
// URL opener (SDL), never to a shell. Headless runs have no desktop and open nothing.

#include <functional>
#include <string>

namespace engine {

class FolderOpener {
public:
    /// Opens the folder at `path` (an existing folder); false, logged, when it is not one or the system
    /// could not open it.
    static bool Open(const std::string& path);
    /// The file: URL of an absolute path, every byte outside the unreserved set and "/" percent-encoded.
    static std::string FileUrl(const std::string& absolutePath);
    /// Replaces the system's URL opener (tests); empty restores it.
    static void SetUrlOpener(std::function<bool(const std::string& url)> opener);
};

}  // namespace engine
