#include "game/localization/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace game {

const char* TextCase::LocaleName(LanguageType language) {
    switch (language) {
        case LanguageType::Ru:
            return "ru";
        case LanguageType::Fr:
            return "fr";
        case LanguageType::Jp:
            return "ja";
        case LanguageType::PtBr:
            return "pt_BR";
        case LanguageType::Ko:
            return "ko";
        case LanguageType::EsEu:
            return "es_ES";
        case LanguageType::De:
            return "de";
        case LanguageType::It:
            return "it";
        case LanguageType::Tr:
            return "tr";
        case LanguageType::ZhHans:
            return "zh_Hans";
        case LanguageType::ZhHant:
            return "zh_Hant";
        default:
            return "en";
    }
}

std::string TextCase::ToUpper(const std::string& text, LanguageType language) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    s.toUpper(icu::Locale(LocaleName(language)));
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace game
