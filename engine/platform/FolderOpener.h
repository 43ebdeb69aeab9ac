#pragma once
// Shows one of the game's own folders in the desktop's file manager: a file: URL handed to the system's
// opener (SystemServices, SDL's URL opener in a window), never to a shell. Headless runs open nothing.

#include <string>

namespace engine {

class FolderOpener {
public:
    /// Opens the folder at `path` (an existing folder); false, logged, when it is not one or the system
    /// could not open it.
    static bool Open(const std::string& path);
    /// The file: URL of an absolute path, every byte outside the unreserved set and "/" percent-encoded.
    static std::string FileUrl(const std::string& absolutePath);
};

}  // namespace engine
