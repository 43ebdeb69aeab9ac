#pragma once
// Whole files read as text (bytes as they are, no newline conversion), each kind of file with the
// largest size it may have, so a wrong path (a device, a huge file) is refused instead of read until
// memory runs out.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

/// A kind of file and the most bytes one may hold.
struct FileKind {
    const char* Name;  // as the error says it: "level file"
    std::size_t MaxBytes;
};

namespace FileKinds {
// The largest shipped file of each kind is far smaller (a level file about 90 KB, a clip 2 KB).
inline constexpr FileKind LevelFile{"level file", 16u << 20};
inline constexpr FileKind LevelRecord{"level description", 16u << 20};
inline constexpr FileKind AtlasFile{"atlas file", 16u << 20};
inline constexpr FileKind ClipFile{"animation file", 4u << 20};
inline constexpr FileKind EffectsFile{"effects file", 1u << 20};
inline constexpr FileKind ConfigFile{"configuration file", 1u << 20};
inline constexpr FileKind TextTable{"text table", 4u << 20};
inline constexpr FileKind RemoteConfig{"remote configuration", 1u << 20};
inline constexpr FileKind InputScript{"input file", 4u << 20};
inline constexpr FileKind ProfileFile{"profile", 1u << 20};
inline constexpr FileKind PngImage{"PNG image", 64u << 20};
inline constexpr FileKind BakedTexture{"baked texture", 256u << 20};
}  // namespace FileKinds

class TextFile {
public:
    /// The file's whole content; nothing, with the reason in `error` ("is a directory", "is larger than
    /// the 16 MB a level file may have", ...), when it cannot be read or is too large for its kind.
    static std::optional<std::string> Read(const std::string& path, const FileKind& kind, std::string& error);
};

}  // namespace engine
