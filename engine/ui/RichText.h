#pragma once
// Rich-text markup of labels: <color=#RRGGBB> (or #RRGGBBAA) ... </color> and <link=id> ... </link>.
// Tags nest; a closing tag ends the innermost open one of its kind; a colour tag without a closing tag
// lasts to the end. Anything else that looks like a tag is kept as text.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichText {
    /// The visible characters.
    std::u32string text;
    /// Per visible character: its colour when a colour tag applies.
    std::vector<std::optional<Color>> colors;
    /// Per visible character: the index into linkIds, or -1.
    std::vector<int> links;
    std::vector<std::string> linkIds;

    /// Parses UTF-8 markup (with rich text off, every character is text).
    static RichText Parse(const std::string& utf8, bool richText = true);
    /// UTF-8 to UTF-32; invalid bytes become U+FFFD.
    static std::u32string DecodeUtf8(const std::string& utf8);
    static std::string EncodeUtf8(const std::u32string& text);
};

}  // namespace engine
