/*
 * Works out the user's language as an enum value. Current asks three sources in turn: an override,
 * SDL's preferred locales and the LANG variable. Locale strings from the last two go through
 * FromLocale, which normalises them and looks up the language code, with Chinese handled apart
 * because its script or region matters. The override is the only state that changes, and a mutex
 * guards it.
 */
#include "engine/device/SystemLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// A function-local static is built on first use, and thread-safely, so it works even during the
// start-up of other static objects.
std::mutex& OverrideMutex() {
    static std::mutex m;
    return m;
}
// Empty means that no override is set. It hands out a reference, so hold OverrideMutex for as long
// as the result is used.
std::optional<SystemLanguageType>& Override() {
    static std::optional<SystemLanguageType> language;
    return language;
}

// Codes must be lower case, as FromLocale lowers its input before comparing. Several codes may
// share a language, such as "he" and "iw", or "no", "nb" and "nn". Chinese is absent because
// FromLocale branches off before the search.
const std::pair<const char*, SystemLanguageType> kCodes[] = {
    {"af", SystemLanguageType::Afrikaans},     {"ar", SystemLanguageType::Arabic},
    {"eu", SystemLanguageType::Basque},        {"be", SystemLanguageType::Belarusian},
    {"bg", SystemLanguageType::Bulgarian},     {"ca", SystemLanguageType::Catalan},
    {"cs", SystemLanguageType::Czech},         {"da", SystemLanguageType::Danish},
    {"nl", SystemLanguageType::Dutch},         {"en", SystemLanguageType::English},
    {"et", SystemLanguageType::Estonian},      {"fo", SystemLanguageType::Faroese},
    {"fi", SystemLanguageType::Finnish},       {"fr", SystemLanguageType::French},
    {"de", SystemLanguageType::German},        {"el", SystemLanguageType::Greek},
    {"he", SystemLanguageType::Hebrew},        {"iw", SystemLanguageType::Hebrew},
    {"hu", SystemLanguageType::Hungarian},     {"is", SystemLanguageType::Icelandic},
    {"id", SystemLanguageType::Indonesian},    {"in", SystemLanguageType::Indonesian},
    {"it", SystemLanguageType::Italian},       {"ja", SystemLanguageType::Japanese},
    {"ko", SystemLanguageType::Korean},        {"lv", SystemLanguageType::Latvian},
    {"lt", SystemLanguageType::Lithuanian},    {"no", SystemLanguageType::Norwegian},
    {"nb", SystemLanguageType::Norwegian},     {"nn", SystemLanguageType::Norwegian},
    {"pl", SystemLanguageType::Polish},        {"pt", SystemLanguageType::Portuguese},
    {"ro", SystemLanguageType::Romanian},      {"ru", SystemLanguageType::Russian},
    {"sh", SystemLanguageType::SerboCroatian}, {"sr", SystemLanguageType::SerboCroatian},
    {"hr", SystemLanguageType::SerboCroatian}, {"bs", SystemLanguageType::SerboCroatian},
    {"sk", SystemLanguageType::Slovak},        {"sl", SystemLanguageType::Slovenian},
    {"es", SystemLanguageType::Spanish},       {"sv", SystemLanguageType::Swedish},
    {"th", SystemLanguageType::Thai},          {"tr", SystemLanguageType::Turkish},
    {"uk", SystemLanguageType::Ukrainian},     {"vi", SystemLanguageType::Vietnamese},
};

std::string Lower(std::string s) {
    // Taking the character as unsigned char matters: tolower is undefined for negative values
    // other than EOF, which bytes above 127 would become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Chinese by script when given, else by region; neither means Chinese without a script.
SystemLanguageType ChineseKind(const std::string& rest) {
    // Finds a part only as a whole piece between separators or string ends: "cn" matches in
    // "hans_cn" but not in "xcn". The text must already be lower case.
    auto has = [&](const char* part) {
        const std::string p = part;
        // A hit inside a longer piece is skipped and the search goes on behind it, so a later
        // whole piece is still found.
        for (std::size_t i = 0; (i = rest.find(p, i)) != std::string::npos; i += p.size()) {
            const bool startOk = i == 0 || rest[i - 1] == '-' || rest[i - 1] == '_';
            const bool endOk =
                i + p.size() == rest.size() || rest[i + p.size()] == '-' || rest[i + p.size()] == '_';
            if (startOk && endOk) return true;
        }
        return false;
    };
    // Script is tested before region, so "hant_cn" is Traditional despite the region.
    if (has("hans")) return SystemLanguageType::ChineseSimplified;
    if (has("hant")) return SystemLanguageType::ChineseTraditional;
    if (has("cn") || has("sg")) return SystemLanguageType::ChineseSimplified;
    if (has("tw") || has("hk") || has("mo")) return SystemLanguageType::ChineseTraditional;
    return SystemLanguageType::Chinese;
}

}  // namespace

// Example: "zh_Hant_TW.UTF-8" is lowered and cut to "zh_hant_tw", then split into the code "zh"
// and the rest "hant_tw", which gives ChineseTraditional. "pt-BR" gives Portuguese, as the region
// is ignored outside Chinese.
SystemLanguageType SystemLanguage::FromLocale(const std::string& locale) {
    std::string s = Lower(locale);
    // Drops an encoding or modifier, so "de_DE.UTF-8" and "de_DE@euro" both become "de_de".
    if (auto cut = s.find_first_of(".@"); cut != std::string::npos) s.resize(cut);
    const auto sep = s.find_first_of("-_");
    // Without a separator sep is npos, and substr then takes the whole string as the code.
    const std::string code = s.substr(0, sep);
    const std::string rest = sep == std::string::npos ? "" : s.substr(sep + 1);
    if (code == "zh") return ChineseKind(rest);
    for (const auto& [c, language] : kCodes)
        if (code == c) return language;
    // Codes not in the table end here, including the "C" and "POSIX" locales.
    return SystemLanguageType::Unknown;
}

// Nothing is cached: each call asks the sources again, so a new override takes effect at the next
// call.
SystemLanguageType SystemLanguage::Current() {
    {
        // The lock covers just the check and the copy, and is released before SDL is asked.
        std::lock_guard lock(OverrideMutex());
        if (Override()) return *Override();
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        SystemLanguageType found = SystemLanguageType::Unknown;
        // SDL lists locales in order of preference and ends the array with an entry whose language
        // is null. The first one the table knows wins, so an unsupported first choice falls
        // through to the second.
        for (SDL_Locale* l = locales; l->language && found == SystemLanguageType::Unknown; ++l) {
            std::string name = l->language;
            // The country may be null. When present it lets "zh" with "TW" resolve to Traditional
            // instead of plain Chinese.
            if (l->country) name += std::string("_") + l->country;
            found = FromLocale(name);
        }
        // The list is a single allocation owned by the caller; name holds its own copies, so
        // nothing points into it afterwards.
        SDL_free(locales);
        if (found != SystemLanguageType::Unknown) return found;
    }
    // Reached when SDL gives no list or none of its locales is known.
    if (const char* lang = std::getenv("LANG")) return FromLocale(lang);
    return SystemLanguageType::Unknown;
}

// Passing nullopt removes the override, and Current goes back to detecting the language.
void SystemLanguage::SetOverride(std::optional<SystemLanguageType> language) {
    std::lock_guard lock(OverrideMutex());
    Override() = language;
}

// Returns string literals, which stay valid for the whole run and must not be freed. The texts
// match the enumerator spellings, without spaces, as in "ChineseSimplified".
const char* SystemLanguage::Name(SystemLanguageType language) {
    switch (language) {
        case SystemLanguageType::Unknown:
            return "Unknown";
        case SystemLanguageType::Afrikaans:
            return "Afrikaans";
        case SystemLanguageType::Arabic:
            return "Arabic";
        case SystemLanguageType::Basque:
            return "Basque";
        case SystemLanguageType::Belarusian:
            return "Belarusian";
        case SystemLanguageType::Bulgarian:
            return "Bulgarian";
        case SystemLanguageType::Catalan:
            return "Catalan";
        case SystemLanguageType::Chinese:
            return "Chinese";
        case SystemLanguageType::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguageType::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguageType::Czech:
            return "Czech";
        case SystemLanguageType::Danish:
            return "Danish";
        case SystemLanguageType::Dutch:
            return "Dutch";
        case SystemLanguageType::English:
            return "English";
        case SystemLanguageType::Estonian:
            return "Estonian";
        case SystemLanguageType::Faroese:
            return "Faroese";
        case SystemLanguageType::Finnish:
            return "Finnish";
        case SystemLanguageType::French:
            return "French";
        case SystemLanguageType::German:
            return "German";
        case SystemLanguageType::Greek:
            return "Greek";
        case SystemLanguageType::Hebrew:
            return "Hebrew";
        case SystemLanguageType::Hungarian:
            return "Hungarian";
        case SystemLanguageType::Icelandic:
            return "Icelandic";
        case SystemLanguageType::Indonesian:
            return "Indonesian";
        case SystemLanguageType::Italian:
            return "Italian";
        case SystemLanguageType::Japanese:
            return "Japanese";
        case SystemLanguageType::Korean:
            return "Korean";
        case SystemLanguageType::Latvian:
            return "Latvian";
        case SystemLanguageType::Lithuanian:
            return "Lithuanian";
        case SystemLanguageType::Norwegian:
            return "Norwegian";
        case SystemLanguageType::Polish:
            return "Polish";
        case SystemLanguageType::Portuguese:
            return "Portuguese";
        case SystemLanguageType::Romanian:
            return "Romanian";
        case SystemLanguageType::Russian:
            return "Russian";
        case SystemLanguageType::SerboCroatian:
            return "SerboCroatian";
        case SystemLanguageType::Slovak:
            return "Slovak";
        case SystemLanguageType::Slovenian:
            return "Slovenian";
        case SystemLanguageType::Spanish:
            return "Spanish";
        case SystemLanguageType::Swedish:
            return "Swedish";
        case SystemLanguageType::Thai:
            return "Thai";
        case SystemLanguageType::Turkish:
            return "Turkish";
        case SystemLanguageType::Ukrainian:
            return "Ukrainian";
        case SystemLanguageType::Vietnamese:
            return "Vietnamese";
    }
    // Catches values outside the listed enumerators, such as an integer cast to the enum. With no
    // default case, compilers can warn when a new enumerator lacks a name.
    return "Unknown";
}

}  // namespace engine
