#pragma once
// Unicode-aware case conversion of UTF-8 text by the rules of a language (through ICU, loaded when first
// needed), so that "straße" becomes "STRASSE" and Turkish "i" becomes "İ".

#include <string>

#include "game/profile/LanguageType.h"

namespace game {

class TextCase {
public:
    /// The ICU locale name of a language ("pt_BR", "zh_Hant").
    static const char* LocaleName(LanguageType language);
    /// The upper-case form of UTF-8 text in a language; malformed bytes become U+FFFD. ICU is loaded
    /// on the first call; without it (logged once) only ASCII letters are changed.
    static std::string ToUpper(const std::string& text, LanguageType language);
    /// Loads ICU if it is not loaded yet; false when it cannot be.
    static bool Available();
};

}  // namespace game
