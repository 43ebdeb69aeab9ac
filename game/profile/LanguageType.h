#pragma once
// The game's UI languages, in their stored order, with their member names (the stored profile keeps
// the language by name).

#include <optional>
#include <string_view>

namespace game {

enum class LanguageType { En, Ru, Fr, Jp, PtBr, Ko, EsEu, De, It, Tr, ZhHans, ZhHant, Count };

/// The member name of a language ("En", "PtBr"); null for a value outside the enumeration.
inline const char* LanguageTypeName(LanguageType language) {
    static constexpr const char* kNames[] = {"En", "Ru", "Fr", "Jp",     "PtBr",   "Ko",   "EsEu",
                                             "De", "It", "Tr", "ZhHans", "ZhHant", "Count"};
    const auto i = static_cast<int>(language);
    return i >= 0 && i <= static_cast<int>(LanguageType::Count) ? kNames[i] : nullptr;
}

/// The language with this member name (exact case), if any.
inline std::optional<LanguageType> ParseLanguageType(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(LanguageType::Count); ++i)
        if (name == LanguageTypeName(static_cast<LanguageType>(i))) return static_cast<LanguageType>(i);
    return std::nullopt;
}

}  // namespace game
