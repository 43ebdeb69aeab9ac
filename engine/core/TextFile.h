#pragma once
// Whole files read as text (bytes as they are, no newline conversion).

#include <optional>
#include <string>

namespace engine {

class TextFile {
public:
    /// The file's whole content, or nothing when it cannot be opened or read.
    static std::optional<std::string> Read(const std::string& path);
};

}  // namespace engine
