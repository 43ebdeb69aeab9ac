// The text table: lookups in the player's language with the English fallback, the missing-table error,
// the content check, the shipped table's completeness, and the platform strings.

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
#include "engine/render/Font.h"
#include "game/localization/Localization.h"
#include "game/localization/PlatformStringsData.h"
#include "game/profile/Profile.h"
#include "tests/support/Harness.h"

using game::LanguageType;
using game::Localization;
using game::LocalizedString;
using game::StringName;

namespace {

// A table with every id, "<id> <language>" as each text (all twelve languages).
std::vector<LocalizedString> FullTable() {
    // Rows follow the order of StringName and texts the order of LanguageType, because lookups and
    // the content check go by position. Each text names its own id and language, as in "Ok Ru", so
    // a wrong lookup shows where it went.
    std::vector<LocalizedString> strings;
    for (int i = 0; i < game::StringNameCount; ++i) {
        LocalizedString s(game::StringNameText(static_cast<StringName>(i)));
        for (int l = 0; l < static_cast<int>(LanguageType::Count); ++l)
            s.Names.push_back(s.ID + " " + game::LanguageTypeName(static_cast<LanguageType>(l)));
        strings.push_back(std::move(s));
    }
    return strings;
}

// Starts without a table; a test that needs one calls Build. The run's language is cleared
// afterwards because it is global.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { game::Profile::Initialize(); }
    void TearDown() override {
        Localization::SetRunLanguage(std::nullopt);
        game::Profile::Release();
    }
    Localization* Build(std::vector<LocalizedString> strings) {
        Localization* table = nullptr;
        h.BuildScene("texts", [&](engine::Scene& s) {
            table = s.CreateRoot("Localization")->AddComponent<Localization>();
            // The strings are assigned while the scene is still being built, so the table already
            // has its content when the checks made on loading run.
            table->Strings = std::move(strings);
        });
        return table;
    }
    testing_support::Harness h;
};

}  // namespace

TEST_F(LocalizationTest, TextsComeInThePlayersLanguageByIdAndByName) {
    Build(FullTable());
    game::Profile::SetLanguageIndex(static_cast<int>(LanguageType::Ru));
    EXPECT_EQ(Localization::Get(StringName::Ok), "Ok Ru");
    EXPECT_EQ(Localization::Get("Ok"), "Ok Ru");
    // From here the run's language wins over the Russian kept in the profile.
    Localization::SetRunLanguage(LanguageType::ZhHant);
    EXPECT_EQ(Localization::Get(StringName::TermsOfUseLink), "TermsOfUseLink ZhHant");
    // An unknown name gives a fixed text and one error, with no fallback to the name itself.
    EXPECT_EQ(Localization::Get("Nope"), "<not found>");
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
}

TEST_F(LocalizationTest, AMissingTextFallsBackToEnglishWithOneWarningPerId) {
    auto strings = FullTable();
    // Two kinds of gap: an empty text for Shop, and for Yes a list that ends before the German
    // position. Both have to lead to the English text at position 0.
    strings[static_cast<int>(StringName::Shop)].Names[static_cast<int>(LanguageType::De)].clear();
    strings[static_cast<int>(StringName::Yes)].Names.resize(3);  // shorter than the language index
    Build(std::move(strings));
    Localization::SetRunLanguage(LanguageType::De);
    EXPECT_EQ(Localization::Get(StringName::Shop), "Shop En");
    EXPECT_EQ(Localization::Get("Shop"), "Shop En");
    EXPECT_EQ(Localization::Get(StringName::Yes), "Yes En");
    EXPECT_EQ(Localization::Get(StringName::No), "No De");
    // Four lookups but two warnings: Shop is asked for twice, by id and by name, and warns once;
    // Yes warns once; No has its German text.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Warning, "No De text for <Shop>"));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(LocalizationTest, WithoutATableTheIdIsShownAndAnErrorLogged) {
    // Without a table the id comes back in angle brackets, and unlike the missing-text warning the
    // error is logged at each lookup.
    EXPECT_EQ(Localization::Get(StringName::Hint), "<Hint>");
    EXPECT_EQ(Localization::Get("Hint"), "<Hint>");
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "No text table for <Hint>"));
    // A failed lookup must not load a scene in order to find a table.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Loader"), nullptr);
}

TEST_F(LocalizationTest, TheFirstLiveTableServesAndASecondOneOnlyComplains) {
    Build(FullTable());
    auto other = FullTable();
    // One changed text makes the two tables differ, so they are not interchangeable.
    other[0].Names[0] = "Other";
    Build(std::move(other));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Localization::Instance is not null"));
    EXPECT_EQ(Localization::Get(StringName::Hint), "Hint En");
}

TEST_F(LocalizationTest, TheContentCheckNamesWrongIdsAndAWrongCount) {
    auto strings = FullTable();
    // Position 3 belongs to LevelComplete, so a valid id in the wrong place is an error too.
    strings[3].ID = "Pause";
    Localization* table = Build(std::move(strings));
    // The error is there before Validate is called by hand: building the scene already runs the
    // check.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Wrong ID <Pause> expected <LevelComplete>"));
    EXPECT_FALSE(table->Validate());
    table->Strings = FullTable();
    EXPECT_TRUE(table->Validate());
    // All remaining rows are right, so only the count can make the check fail.
    table->Strings.pop_back();
    EXPECT_FALSE(table->Validate());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error,
                                 "String Name is not match: <" + std::to_string(game::StringNameCount - 1) +
                                     "> expected <" + std::to_string(game::StringNameCount) + ">"));
}

TEST(LocalizedString, TheDictionarySkipsEmptyAndRepeatedIdsKeepingTheFirst) {
    testing_support::Harness h;
    // Four rows, of which the one at index 1 keeps an empty id; the error names that index because
    // there is no id to name.
    std::vector<LocalizedString> strings(4);
    strings[0].ID = "a";
    strings[0].Names = {"first"};
    strings[2].ID = "a";
    strings[2].Names = {"second"};
    strings[3].ID = "b";
    const auto map = LocalizedString::CreateDictionary(strings);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("a").front(), "first");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Empty string <1>"));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Duplicate <a>"));
}

TEST(LocalizedString, TableRowsWithBadFieldsAreReportedAndSkipped) {
    std::vector<std::string> errors;
    // One good row, then one with an unknown language, one with a number as text and one without
    // an id. A single bad field drops its whole row, so one row is left.
    const auto rows = LocalizedString::ParseTable(R"({"Strings": [
        {"ID": "Hint", "En": "Hint", "Ru": "Подсказка"},
        {"ID": "Pause", "En": "Pause", "Klingon": "x"},
        {"ID": "Music", "En": 3},
        {"En": "no id"}]})",
                                                  "t.json", errors);
    ASSERT_EQ(rows.size(), 1u);
    // The row gives two languages but gets a slot for each of the twelve; the rest stay empty and
    // count as gaps.
    EXPECT_EQ(rows[0].Names.size(), 12u);
    EXPECT_EQ(rows[0].Names[1], "Подсказка");
    EXPECT_TRUE(rows[0].Names[2].empty());
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "t.json: Strings[1].Klingon: not a language (Pause)");
    EXPECT_EQ(errors[1], "t.json: Strings[2].En: not a text (Music)");
    EXPECT_EQ(errors[2], "t.json: Strings[3].ID: missing or not a text");
    // Written back, the row reads the same.
    std::vector<std::string> again;
    // Writing must keep the empty slots harmless: read back, the row has the same twelve entries
    // and no errors.
    EXPECT_EQ(LocalizedString::ParseTable(LocalizedString::WriteTable(rows), "w", again)[0].Names,
              rows[0].Names);
    EXPECT_TRUE(again.empty());
}

TEST(Localization, PlaceholdersAreFilledByPosition) {
    EXPECT_EQ(Localization::FormatText("Level {0}", {"7"}), "Level 7");
    // A placeholder may come in any order and more than once: "3" is used twice here.
    EXPECT_EQ(Localization::FormatText("第{0}关 {1}{0}", {"3", "x"}), "第3关 x3");
    // With one value given, {1} has nothing to fill it, {x} is not a number and the last brace is
    // never closed; all three stay as they are.
    EXPECT_EQ(Localization::FormatText("{1} {x} {", {"a"}), "{1} {x} {");
}

// The shipped table: every id in its place, a text in all twelve languages (any gap is named), the
// placeholders the callers fill, and a glyph in the game's font for every character.
TEST(ShippedTexts, EveryIdHasATextInEveryLanguage) {
    testing_support::Harness h;
    // Used without a scene, so only the shipped rows are checked and nothing depends on a player's
    // language.
    Localization table;
    table.Strings = Localization::ShippedTable();
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0) << "the file reads cleanly";
    EXPECT_TRUE(table.Validate());
    // Each gap is its own failure, so one run lists them all.
    for (const std::string& gap : table.MissingTexts()) ADD_FAILURE() << "no text for " << gap;
    const auto font = engine::Font::Default();
    ASSERT_TRUE(font->valid());
    for (const LocalizedString& s : table.Strings)
        for (std::size_t l = 0; l < s.Names.size(); ++l) {
            const char* language = game::LanguageTypeName(static_cast<LanguageType>(l));
            const std::string& text = s.Names[l];
            // Only these two ids take a value. The comparison works both ways: a translation that
            // lost its {0} fails, and so does a stray {0} elsewhere.
            const bool formatted = s.ID == "Level" || s.ID == "Lvl";
            EXPECT_EQ(text.find("{0}") != std::string::npos, formatted) << s.ID << " " << language;
            if (s.ID.ends_with("Link")) {
                EXPECT_TRUE(text.starts_with("https://")) << s.ID << " " << language;
            }
            for (char32_t c : engine::Utf8::Decode(text))
                EXPECT_TRUE(font->HasGlyph(c)) << s.ID << " " << language << " U+" << std::hex << int(c);
            // Malformed bytes would not survive decoding and encoding unchanged, so this catches
            // broken UTF-8 in the table.
            EXPECT_EQ(text, engine::Utf8::Encode(engine::Utf8::Decode(text))) << s.ID << " " << language;
        }
}

TEST(PlatformStrings, TheShareLinkIsShippedAndGapsAreReported) {
    testing_support::Harness h;
    const game::PlatformStringsData* data = game::PlatformStringsData::Instance();
    ASSERT_NE(data, nullptr);
    const auto link = (*data)["FriendShareLink"];
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->starts_with("https://"));
    // A missing key gives an empty result together with an error, so callers have to test the
    // result before using it.
    EXPECT_FALSE((*data)["Nothing"]);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Value Nothing was not found"));

    game::PlatformStringsData twice;
    // A appears twice and B once; the duplicate spoils the lookup for B as well.
    twice.platformStrings = {{"A", "a", "a"}, {"B", "b", "b"}, {"A", "c", "c"}};
    EXPECT_FALSE(twice.Validate());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Value A already exist in dictionary"));
    EXPECT_FALSE(twice["B"]) << "a failed check leaves no lookup";
}
