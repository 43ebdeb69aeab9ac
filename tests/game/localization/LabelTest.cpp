// Label companions on a real canvas: a text that fits keeps its size, a wider one shrinks to the label,
// and localized labels show the new language as soon as it changes.

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeLabel.h"
#include "game/profile/Profile.h"
#include "tests/support/Harness.h"

using game::LanguageType;
using game::Localization;
using game::StringName;

namespace {

// Builds a canvas with a live text table for each test. The labels hang under this canvas, and the
// harness that holds the scene outlives TearDown because it is a member.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(800, 600);
        game::Profile::Initialize();
        // Index 0 is English here, so the first texts expected below are the English ones.
        game::Profile::SetLanguageIndex(0);
        h.BuildScene("ui", [&](engine::Scene& s) {
            // The table has to be in the scene before a localized label asks for its text.
            Localization::AddTo(s);
            canvas = s.CreateRoot("Canvas");
            engine::RectTransform::GetOrAdd(canvas);
            canvas->AddComponent<engine::Canvas>();
        });
        engine::Canvas::UpdateAllLayouts();
    }
    void TearDown() override {
        // The run's language is global and outranks the profile's, so leaving it set would carry
        // over into the next test.
        Localization::SetRunLanguage(std::nullopt);
        game::Profile::Release();
        engine::Screen::Reset();
    }
    // A label of the given size with an autoscale companion.
    engine::Text* AddLabel(engine::Vector2 size, float fontSize, bool wrap) {
        engine::GameObject* g = engine::GameObject::Create("label", canvas);
        engine::RectTransform::GetOrAdd(g)->SetSizeDelta(size);
        auto* text = g->AddComponent<engine::Text>();
        text->fontSize = fontSize;
        text->wordWrap = wrap;
        // Added last, when size, font size and wrapping are already set, so the companion starts
        // from the label's intended font size.
        g->AddComponent<game::LabelAutoscale>();
        return text;
    }
    testing_support::Harness h;
    engine::GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(LabelTest, ATextThatFitsKeepsItsSizeAndAWiderOneShrinksToTheLabel) {
    // The probe is far wider than its text and is filled directly, not through the companion, so
    // it measures the text's width at the full size of 40.
    engine::Text* probe = AddLabel({2000, 100}, 40.f, false);
    probe->SetText("Level complete");
    const float natural = probe->textBounds().x;

    // Half of the measured width, which keeps the test independent of the font's actual metrics.
    engine::Text* label = AddLabel({natural / 2.f, 100}, 40.f, false);
    auto* autoscale = label->GetComponent<game::LabelAutoscale>();
    autoscale->SetText("Level");
    EXPECT_EQ(label->fontSize, 40.f);
    autoscale->SetText("Level complete");
    EXPECT_NEAR(label->fontSize, 20.f, 1.f) << "twice as wide as the label: about half the size";
    EXPECT_LE(label->textBounds().x, natural / 2.f + 0.5f);
    autoscale->SetText("Level");
    EXPECT_EQ(label->fontSize, 40.f) << "each text starts again from the label's own size";
}

TEST_F(LabelTest, ALongGermanTextFitsItsLabelInWidthAndHeight) {
    engine::Text* title = AddLabel({240, 60}, 48.f, false);
    // A single long word in a label that does not wrap, so only a smaller font can make it fit.
    title->GetComponent<game::LabelAutoscale>()->SetText("Datenschutzerklärung");
    EXPECT_LT(title->fontSize, 48.f);
    EXPECT_LE(title->textBounds().x, 240.5f);

    // With wrapping on, lines break at the label's width and the text grows downwards, so the
    // height is what limits the font size.
    engine::Text* message = AddLabel({300, 120}, 36.f, true);
    message->GetComponent<game::LabelAutoscale>()->SetText(
        "Sieh dir das Video bis zum Ende an, um deine Belohnung zu erhalten.");
    EXPECT_LE(message->textBounds().x, 300.5f);
    EXPECT_LE(message->textBounds().y, 120.5f) << "a wrapped text may not run past the label's foot";
}

TEST_F(LabelTest, LiveLabelsShowTheNewLanguageAndFilledPlaceholders) {
    engine::Text* caption = AddLabel({400, 60}, 36.f, false);
    auto* level = caption->gameObject()->AddComponent<game::LocalizeLabel>();
    // Set fills the placeholder and writes the text at once, without waiting for a frame.
    level->Set(StringName::Lvl, {"12"});
    EXPECT_EQ(caption->text(), "Lvl 12");

    engine::GameObject* plain = engine::GameObject::Create("plain", canvas);
    engine::RectTransform::GetOrAdd(plain)->SetSizeDelta({400, 60});
    auto* hint = plain->AddComponent<engine::Text>();
    // Here the id is assigned to the field directly, so the text appears only after the next step.
    plain->AddComponent<game::LocalizeLabel>()->stringID = StringName::Hint;
    h.Step();
    EXPECT_EQ(hint->text(), "Hint");

    // Both labels change inside this call; no step is needed in between.
    Localization::SetLanguage(LanguageType::Ru);
    EXPECT_EQ(caption->text(), "Ур. 12");
    EXPECT_EQ(hint->text(), "Подсказка");
    EXPECT_EQ(game::Profile::Data().Language, LanguageType::Ru)
        << "the player's choice is kept in the profile";

    plain->SetActive(false);
    Localization::SetLanguage(LanguageType::Jp);
    plain->SetActive(true);
    EXPECT_EQ(hint->text(), "ヒント") << "a label hidden during the change catches up when shown";
    EXPECT_EQ(caption->text(), "Lv.12");

    // The run's language overrides the stored one for lookups but leaves the profile on Japanese.
    Localization::SetRunLanguage(LanguageType::ZhHant);
    EXPECT_EQ(caption->text(), "第12關");
    EXPECT_EQ(game::Profile::Data().Language, LanguageType::Jp) << "a run's language is not stored";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

// One Han character has regional forms: the game's language picks the matching face, so 直 and 骨 are
// drawn the Japanese way in Japanese and the Chinese way in Chinese, and Traditional differs from
// Simplified.
TEST_F(LabelTest, HanCharactersAreDrawnInTheFormsOfTheLanguage) {
    // The language is set before the font is fetched, and each call draws at the same size and
    // place on a new texture, so the pixels can differ only through the glyphs chosen.
    auto draw = [](LanguageType language, const std::u32string& text) {
        Localization::SetRunLanguage(language);
        auto font = engine::Font::Default();
        engine::Texture target(200, 100);
        font->Draw(text, 64, engine::Color::White(), target, 10, 80);
        return target.pixels();
    };
    const auto jp = draw(LanguageType::Jp, U"直骨");
    const auto hans = draw(LanguageType::ZhHans, U"直骨");
    const auto hant = draw(LanguageType::ZhHant, U"直骨");
    EXPECT_NE(jp, hans);
    EXPECT_NE(hant, hans);
    EXPECT_EQ(draw(LanguageType::ZhHans, U"直骨"), hans) << "the same language draws the same";
    EXPECT_EQ(draw(LanguageType::Ko, U"한글"), draw(LanguageType::Ko, U"한글"));
    Localization::SetRunLanguage(std::nullopt);
    // Without a run language the profile's English applies again, and the choice of Han forms has
    // to go back with it.
    EXPECT_EQ(engine::Font::hanGlyphs(), engine::HanGlyphs::Default);
}
