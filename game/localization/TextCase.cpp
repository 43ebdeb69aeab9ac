#include "game/localization/TextCase.h"

#include <dlfcn.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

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

namespace {

// ICU's functions carry its major version in their names (u_strToUpper_72): the header's names, spelled
// out, are the ones to look up.
#define DIFFGAME_ICU_NAME2(name) #name
#define DIFFGAME_ICU_NAME(name) DIFFGAME_ICU_NAME2(name)

// ICU is loaded the first time a text is upper-cased rather than with the program: with its 30 MB data
// library and the C++ runtime it needs, loading it held up every start for a few labels in some levels.
// The header gives the functions' types, so a changed signature is a compile error.
struct IcuLibrary {
    decltype(&u_strFromUTF8WithSub) fromUtf8 = nullptr;
    decltype(&u_strToUpper) toUpper = nullptr;
    decltype(&u_strToUTF8WithSub) toUtf8 = nullptr;
};

const IcuLibrary* Icu() {
    static const IcuLibrary* library = []() -> const IcuLibrary* {
        const char* file = "libicuuc.so." DIFFGAME_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);
        void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            engine::Log::Error(std::string("Unicode text case is not available: ") + (why ? why : file));
            return nullptr;
        }
        static IcuLibrary icu;
        icu.fromUtf8 =
            reinterpret_cast<decltype(icu.fromUtf8)>(dlsym(handle, DIFFGAME_ICU_NAME(u_strFromUTF8WithSub)));
        icu.toUpper = reinterpret_cast<decltype(icu.toUpper)>(dlsym(handle, DIFFGAME_ICU_NAME(u_strToUpper)));
        icu.toUtf8 =
            reinterpret_cast<decltype(icu.toUtf8)>(dlsym(handle, DIFFGAME_ICU_NAME(u_strToUTF8WithSub)));
        if (!icu.fromUtf8 || !icu.toUpper || !icu.toUtf8) {
            engine::Log::Error(std::string("Unicode text case is not available: ") + file +
                               " lacks a function the game uses");
            return nullptr;
        }
        return &icu;
    }();
    return library;
}

// Without ICU: ASCII letters only, so a text still reads.
std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

bool TextCase::Available() {
    return Icu() != nullptr;
}

std::string TextCase::ToUpper(const std::string& text, LanguageType language) {
    const IcuLibrary* icu = Icu();
    if (!icu) return AsciiUpper(text);
    // UTF-8 to UTF-16 (a malformed sequence becomes U+FFFD), upper case by the locale's rules, and back;
    // each step is asked for its size first and then done into a buffer of that size.
    const auto length = static_cast<std::int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t units = 0;
    icu->fromUtf8(nullptr, 0, &units, text.data(), length, 0xFFFD, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return AsciiUpper(text);
    std::vector<UChar> utf16(static_cast<std::size_t>(units) + 1);
    status = U_ZERO_ERROR;
    icu->fromUtf8(utf16.data(), units + 1, &units, text.data(), length, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return AsciiUpper(text);
    const char* locale = LocaleName(language);
    status = U_ZERO_ERROR;
    const std::int32_t upperUnits = icu->toUpper(nullptr, 0, utf16.data(), units, locale, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return AsciiUpper(text);
    std::vector<UChar> upper(static_cast<std::size_t>(upperUnits) + 1);
    status = U_ZERO_ERROR;
    icu->toUpper(upper.data(), upperUnits + 1, utf16.data(), units, locale, &status);
    if (U_FAILURE(status)) return AsciiUpper(text);
    status = U_ZERO_ERROR;
    std::int32_t bytes = 0;
    icu->toUtf8(nullptr, 0, &bytes, upper.data(), upperUnits, 0xFFFD, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return AsciiUpper(text);
    std::string out(static_cast<std::size_t>(bytes) + 1, '\0');
    status = U_ZERO_ERROR;
    icu->toUtf8(out.data(), bytes + 1, &bytes, upper.data(), upperUnits, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return AsciiUpper(text);
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

}  // namespace game
