#pragma once
// The device's preferred language: the first usable entry of the platform's locale list
// (SDL_GetPreferredLocales), else the LANG environment variable. Tests can set it.

#include <optional>
#include <string>

namespace engine {

/// Languages a device can report. Chinese without a script or region is plain `Chinese`.
enum class SystemLanguageType {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

class SystemLanguage {
public:
    /// The device's language (or the one a test set).
    static SystemLanguageType Current();
    /// Makes Current() return this language (tests); nullopt goes back to the device.
    static void SetOverride(std::optional<SystemLanguageType> language);
    /// The language of a locale name such as "uk_UA.UTF-8", "zh-Hant", "zh_TW" or "pt-BR".
    static SystemLanguageType FromLocale(const std::string& locale);
    /// The language's English name, as in "Russian" or "ChineseSimplified".
    static const char* Name(SystemLanguageType language);
};

}  // namespace engine
