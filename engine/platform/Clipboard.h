#pragma once
// The system clipboard's text. Headless runs have no clipboard: the text is kept in the process.

#include <string>

namespace engine {

class Clipboard {
public:
    /// Puts `text` on the clipboard; false (logged) when the system refused it.
    static bool SetText(const std::string& text);
    /// The clipboard's text ("" when it holds none).
    static std::string GetText();
};

}  // namespace engine
