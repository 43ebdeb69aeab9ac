// Item names and icons: the names as a player sees them (language, trimming, Unicode upper case), the
// letter shuffle on whole characters, the ordered set it draws from, icon fitting, and the names every
// shipped level carries in all twelve languages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/HogIcons.h"
#include "game/level/HogLocalizationConfig.h"
#include "game/level/HogUIIcon.h"
#include "game/level/LocationSceneFile.h"
#include "game/level/Set.h"
#include "game/localization/Localization.h"
#include "tests/support/Harness.h"

using game::HogLocalizationConfig;
using game::LanguageType;
using game::LocalizedString;

namespace {

// The position of a name in the list is its LanguageType value, so callers fill the list in that
// order.
LocalizedString Row(const std::string& id, std::vector<std::string> names) {
    LocalizedString s(id);
    s.Names = std::move(names);
    return s;
}

// One config serves all the tests here. Item first sets the run language and then asks the config,
// so a check depends only on its own arguments and not on the language an earlier check left
// behind.
class ItemNames : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene("level", [&](engine::Scene& s) {
            config = s.CreateRoot("Names")->AddComponent<HogLocalizationConfig>();
            // Twelve slots, one for each language, start out empty, so a language that isn't
            // filled in below has an entry without text. That differs from the short row, where
            // the entry itself is absent.
            std::vector<std::string> street(12, "");
            // The stray spaces and the carriage return are there to be trimmed; the expected texts
            // below have neither.
            street[0] = "  street\r";
            street[static_cast<int>(LanguageType::De)] = "  Straße\r";
            street[static_cast<int>(LanguageType::Tr)] = "  istasyon ";
            config->Items = {Row("street", street), Row("short", {"Cat", "Кот"})};
        });
    }
    // The run language is static state that outlives the fixture; clearing it keeps the last
    // language asked for here from leaking into tests that run later.
    void TearDown() override { game::Localization::SetRunLanguage(std::nullopt); }
    std::string Item(const std::string& key, LanguageType language, bool upper) {
        game::Localization::SetRunLanguage(language);
        // The two middle arguments stay fixed, so only the language and the upper-case flag vary
        // between checks.
        return config->GetItem(key, false, 0, upper);
    }
    testing_support::Harness h;
    HogLocalizationConfig* config = nullptr;
};

// Sorts code points, not bytes, so two texts compare equal exactly when they hold the same
// characters the same number of times, in whatever order.
std::u32string Sorted(const std::string& s) {
    std::u32string c = engine::Utf8::Decode(s);
    std::sort(c.begin(), c.end());
    return c;
}

}  // namespace

TEST_F(ItemNames, NamesAreTrimmedAndUpperCasedByTheLanguagesRules) {
    EXPECT_EQ(Item("street", LanguageType::En, false), "street");
    EXPECT_EQ(Item("street", LanguageType::En, true), "STREET");
    // The sharp s becomes two letters, so the six-letter name grows to seven; a mapping of one
    // character to one character can't pass.
    EXPECT_EQ(Item("street", LanguageType::De, true), "STRASSE");
    EXPECT_EQ(Item("street", LanguageType::Tr, true), "İSTASYON") << "Turkish dotted capital I";
    // Russian reads the second and last entry of the short row, so the list is long enough here
    // and no fallback is involved.
    EXPECT_EQ(Item("short", LanguageType::Ru, true), "КОТ");
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(ItemNames, AMissingOrShortListFallsBackToEnglishAndAnUnknownKeyIsEmpty) {
    EXPECT_EQ(Item("short", LanguageType::ZhHant, false), "Cat") << "a list shorter than the language index";
    // The repeat is deliberate: it would raise the count below to 3 if each call warned instead of
    // each key.
    EXPECT_EQ(Item("short", LanguageType::ZhHant, false), "Cat");
    EXPECT_EQ(Item("street", LanguageType::Jp, false), "street") << "an empty text";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 2) << "one warning per key";
    // An unknown key is reported as an error, not as a warning, and the caller still gets a usable
    // empty string.
    EXPECT_EQ(Item("ghost", LanguageType::En, false), "");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "No localization for <ghost>"));
}

TEST_F(ItemNames, ShufflingSwapsWholeCharactersInsideEachWord) {
    // A fixed seed makes the rounds below repeat in the same way on each run, so a failing shuffle
    // can be reproduced.
    engine::Random::InitState(7);
    // Two letters trade places, five letters get two swaps, one letter and the spaces stay.
    for (int round = 0; round < 20; ++round) {
        // The text is 2 + 2 + 5 + 1 + 1 = 11 bytes, all ASCII, so the byte offsets below are
        // character offsets too: 0 to 3 hold the first word and both spaces, 4 to 8 the long word,
        // 9 and 10 the rest.
        const std::string out = config->Shuffle("ab  hello x", 3);
        ASSERT_EQ(out.size(), 11u);
        EXPECT_EQ(out.substr(0, 4), "ba  ");
        EXPECT_EQ(out.substr(9), " x");
        const std::string five = out.substr(4, 5);
        int moved = 0;
        // Counts the places whose letter differs from the source word. One swap of unlike letters
        // gives 2, while trading the two l's would give 0, so the check below demands a change the
        // player can see.
        for (int i = 0; i < 5; ++i) moved += five[i] != std::string("hello")[i];
        EXPECT_GE(moved, 2) << five;
        EXPECT_EQ(Sorted(five), Sorted("hello"));
    }
    EXPECT_EQ(config->Shuffle("ab", 0), "ba") << "a count of 0 still makes one swap";
    // Japanese and emoji: valid UTF-8 with the same characters, never a split sequence.
    for (const std::string& text : {std::string("てんとう虫 ハチ"), std::string("🐝🍕🎸👀 ok🙂")}) {
        for (int round = 0; round < 20; ++round) {
            const std::string out = config->Shuffle(text, 3);
            // Swapping single bytes would cut these multi-byte sequences apart. The round trip
            // alone would accept a replacement character that was itself written as valid UTF-8,
            // so the next check looks for that character.
            EXPECT_EQ(engine::Utf8::Encode(engine::Utf8::Decode(out)), out) << "valid UTF-8";
            EXPECT_EQ(engine::Utf8::Decode(out).find(U'\uFFFD'), std::u32string::npos);
            EXPECT_EQ(Sorted(out), Sorted(text));
        }
    }
}

TEST(OrderedSet, KeepsInsertionOrderAndRefusesRepeatsAndStrangers) {
    testing_support::Harness h;
    game::Set<int> set(4);
    // The last value repeats the second: it is refused with an error, and the count stays at 3.
    for (int v : {5, 7, 9, 7}) set.Add(v);
    EXPECT_EQ(set.Count(), 3);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Element already exists: 7"));
    // The argument is a position, not a value. Taking out the 7 closes the gap, so 9 moves from
    // position 2 to 1, and the removal by value below returns that 1.
    EXPECT_EQ(set.ExtractAt(1), 7);
    EXPECT_EQ(set[1], 9);
    EXPECT_EQ(set.Remove(9), 1);
    // A value that isn't in the set gives -1 and a logged error, and the set is left as it was.
    EXPECT_EQ(set.Remove(42), -1);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Element not found: 42"));
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
}

TEST(ItemIcons, ASpriteIsFittedByItsLongerSideAndNeverMoreThanTwoAndAHalfTimes) {
    testing_support::Harness h;
    game::HogUIIcon* icon = nullptr;
    engine::Image* image = nullptr;
    // The frame's 100 x 80 is the space each expected size below is worked out from; the picture
    // is a child with its own rectangle, and that rectangle is the one measured.
    h.BuildScene("icons", [&](engine::Scene& s) {
        engine::GameObject* frame = s.CreateRoot("Icon");
        engine::RectTransform::GetOrAdd(frame)->SetSizeDelta({100, 80});
        icon = frame->AddComponent<game::HogUIIcon>();
        engine::GameObject* picture = engine::GameObject::Create("Image", frame);
        engine::RectTransform::GetOrAdd(picture);
        image = picture->AddComponent<engine::Image>();
        icon->image = engine::WeakRef<engine::Image>(image);
    });
    auto texture = std::make_shared<engine::Texture>(256, 256);
    // The cases share one texture and differ only in the part they cut out, which must stay within
    // 256 x 256.
    auto sprite = [&](float w, float h2) {
        return engine::Sprite::Create(texture, engine::Rect{0, 0, w, h2}, {0.5f, 0.5f}, 1.f, "s");
    };
    // The scale is the frame side divided by the sprite side. 200 x 50 gives 100 / 200 = 0.5, so
    // 100 x 25; 50 x 200 gives 80 / 200 = 0.4, so 20 x 80. A square goes by height because fitting
    // it to the width would make it 100 tall in a frame of 80. For 25 x 20 the ratio is 4, held at
    // 2.5, so 62.5 x 50.
    const struct {
        float w, h;
        engine::Vector2 expected;
    } cases[] = {
        {200, 50, {100, 25}},   // landscape: by width
        {50, 200, {20, 80}},    // portrait: by height
        {160, 160, {80, 80}},   // square: by height
        {25, 20, {62.5f, 50}},  // four times smaller than the frame: 2.5 times, not 4
        {0, 0, {0, 0}},         // no area: no size, no division by zero
    };
    // The same icon takes the sprites one after another, so each call must replace the size left
    // by the case before; the last one has to bring 62.5 x 50 down to zero.
    for (const auto& c : cases) {
        icon->SetIconTexture(sprite(c.w, c.h));
        const engine::Vector2 size = image->rectTransform()->size();
        EXPECT_FLOAT_EQ(size.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(size.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(image->sprite->rect().width, c.w);
    }

    game::HogIcons* icons = nullptr;
    h.BuildScene("registry", [&](engine::Scene& s) {
        icons = s.CreateRoot("Icons")->AddComponent<game::HogIcons>();
        // The sprite's own name, the last argument, is the key it is looked up by.
        icons->Icons = {engine::Sprite::Create(texture, engine::Rect{0, 0, 8, 8}, {0.5f, 0.5f}, 1.f, "bee")};
    });
    EXPECT_EQ(game::HogIcons::Instance(), icons);
    EXPECT_NE(icons->Get("bee"), nullptr);
    EXPECT_EQ(icons->Get("wasp"), nullptr);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "No sprite for wasp"));
}

// Every item of every shipped level carries its name in all twelve languages into the built level.
TEST(ShippedItemNames, EveryItemOfEveryLevelHasANameInEveryLanguage) {
    int levels = 0;
    for (const auto& dir : std::filesystem::directory_iterator(DIFFGAME_BUILT_LEVELS_DIR)) {
        const std::string id = dir.path().filename().string();
        const std::string path = dir.path().string() + "/" + id + ".level.json";
        // An entry without a level file named after its folder is skipped and not counted.
        if (!std::filesystem::exists(path)) continue;
        ++levels;
        std::string error;
        const auto file = game::LocationSceneFile::Read(path, id, error);
        ASSERT_TRUE(file) << error;
        // The pointers refer to rows inside the file read above, which outlives the map within
        // each pass of the loop.
        std::map<std::string, const LocalizedString*> names;
        for (const LocalizedString& row : file->ItemNames) names[row.ID] = &row;
        for (const auto& group : file->Groups) {
            // Scenery is passed over; items are matched to their row by group name.
            if (group.Type != game::PhotoshopHog::GroupType::Item) continue;
            const auto it = names.find(group.Name);
            if (it == names.end()) {
                // Records the failure and goes on, so one run lists the other items without names
                // as well.
                ADD_FAILURE() << id << ": no names for <" << group.Name << ">";
                continue;
            }
            // This has to stop the test, because the loop below indexes twelve entries without a
            // check.
            ASSERT_EQ(it->second->Names.size(), 12u) << id << " " << group.Name;
            for (int l = 0; l < 12; ++l)
                EXPECT_FALSE(it->second->Names[static_cast<std::size_t>(l)].empty())
                    << id << ": no " << game::LanguageTypeName(static_cast<LanguageType>(l)) << " name for <"
                    << group.Name << ">";
        }
    }
    // Without this, a wrong or empty folder would pass with nothing examined.
    EXPECT_GE(levels, 2);
}
