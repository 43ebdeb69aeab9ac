// Locale names from the platform and LANG map to the device language.

#include <gtest/gtest.h>

#include "engine/device/SystemLanguage.h"

using engine::SystemLanguage;
using engine::SystemLanguageType;

// Underscore and hyphen both separate the parts, and an encoding after a dot or a modifier after @
// does not change the result. For Chinese the rest matters: a bare "zh" stays general, CN or Hans
// means simplified, TW or Hant traditional, and the script beats the region in "zh-Hans-HK". The C
// and POSIX locales name no language.
TEST(SystemLanguage, FromLocale) {
    const struct {
        const char* locale;
        SystemLanguageType language;
    } cases[] = {
        {"uk_UA.UTF-8", SystemLanguageType::Ukrainian},
        {"ru", SystemLanguageType::Russian},
        {"be_BY", SystemLanguageType::Belarusian},
        {"pt-BR", SystemLanguageType::Portuguese},
        {"en_US.UTF-8", SystemLanguageType::English},
        {"de_DE@euro", SystemLanguageType::German},
        {"zh", SystemLanguageType::Chinese},
        {"zh_CN.UTF-8", SystemLanguageType::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguageType::ChineseSimplified},
        {"zh_TW", SystemLanguageType::ChineseTraditional},
        {"zh-Hant", SystemLanguageType::ChineseTraditional},
        {"C", SystemLanguageType::Unknown},
        {"POSIX", SystemLanguageType::Unknown},
        {"", SystemLanguageType::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemLanguage::FromLocale(c.locale), c.language) << c.locale;
}

TEST(SystemLanguage, OverrideWinsUntilCleared) {
    SystemLanguage::SetOverride(SystemLanguageType::Korean);
    EXPECT_EQ(SystemLanguage::Current(), SystemLanguageType::Korean);
    EXPECT_STREQ(SystemLanguage::Name(SystemLanguageType::Korean), "Korean");
    // The override is global state, so it is cleared here to keep Korean from leaking into later
    // tests.
    SystemLanguage::SetOverride(std::nullopt);
}
