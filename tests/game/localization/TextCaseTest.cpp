// Upper-casing by each language's rules through ICU, which the program loads with the first text it
// upper-cases rather than at its start.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unicode/uversion.h>

#include <string>

#include "game/localization/TextCase.h"

using game::LanguageType;
using game::TextCase;

#define ICU_FILE2(v) "libicuuc.so." #v
#define ICU_FILE(v) ICU_FILE2(v)

TEST(TextCase, IcuIsLoadedWithTheFirstTextAndFollowsEachLanguage) {
    EXPECT_EQ(dlopen(ICU_FILE(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "ICU is linked with the program";
    const struct {
        const char* text;
        LanguageType language;
        const char* upper;
    } cases[] = {
        {"straße", LanguageType::De, "STRASSE"},
        {"istanbul", LanguageType::Tr, "İSTANBUL"},
        {"istanbul", LanguageType::En, "ISTANBUL"},
        {"ǆungla", LanguageType::EsEu, "ǄUNGLA"},
        {"ώρα", LanguageType::En, "ΏΡΑ"},
        {"", LanguageType::En, ""},
        {"a\xFF"
         "b",
         LanguageType::En,
         "A\xEF\xBF\xBD"
         "B"},  // a malformed byte becomes U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(TextCase::ToUpper(c.text, c.language), c.upper) << c.text;
    EXPECT_TRUE(TextCase::Available());
}
