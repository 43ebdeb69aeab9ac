// Rich-text labels: markup, link hit tests, measured bounds and wrapping, and glyphs for all twelve
// languages drawn from the default font with its CJK fallback.

#include <cmath>
#include <fstream>

#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {
Text* AddLabel(GameObject* parent, const std::string& text, Vector2 size, float fontSize = 24.f) {
    GameObject* g = GameObject::Create("label", parent);
    RectTransform::GetOrAdd(g)->SetSizeDelta(size);
    auto* t = g->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    return t;
}
}  // namespace

TEST(RichText, ParsesColourAndLinkTags) {
    const Color yellow{0xF8 / 255.f, 0xE7 / 255.f, 0x1C / 255.f, 1.f};
    auto r = RichText::Parse("<color=#F8E71C>3<color=#FFFFFF>/5");
    EXPECT_EQ(r.text, U"3/5");
    ASSERT_EQ(r.colors.size(), 3u);
    EXPECT_EQ(*r.colors[0], yellow);
    EXPECT_EQ(*r.colors[1], Color::White());
    EXPECT_EQ(*r.colors[2], Color::White()) << "an unclosed colour lasts to the end";

    r = RichText::Parse("a<color=#FF000080>b</color>c");
    EXPECT_EQ(r.text, U"abc");
    EXPECT_FALSE(r.colors[0].has_value());
    EXPECT_EQ(*r.colors[1], Color(1, 0, 0, 128 / 255.f));
    EXPECT_FALSE(r.colors[2].has_value());

    r = RichText::Parse("Read <link=terms>the terms</link> and <link=\"privacy\">this</link>.");
    EXPECT_EQ(r.text, U"Read the terms and this.");
    EXPECT_EQ(r.linkIds, (std::vector<std::string>{"terms", "privacy"}));
    EXPECT_EQ(r.links[0], -1);
    EXPECT_EQ(r.links[5], 0);
    EXPECT_EQ(r.links[19], 1);

    // Unknown or malformed tags stay text; with markup off everything is text; bad UTF-8 is replaced.
    EXPECT_EQ(RichText::Parse("<b>x</b> <color=red>y 2<3").text, U"<b>x</b> <color=red>y 2<3");
    EXPECT_EQ(RichText::Parse("<color=#FFFFFF>x", false).text, U"<color=#FFFFFF>x");
    EXPECT_EQ(RichText::Parse("\xC3").text, U"\uFFFD");
    EXPECT_EQ(RichText::Parse("Ä\xFFЖ").text, U"Ä\uFFFDЖ");
}

TEST_F(UiFixture, LinkUnderThePointer) {
    Text* t = AddLabel(canvasObject, "Read <link=terms>the terms</link> now", {600, 60});
    t->alignment = TextAlignment::MiddleLeft;
    Vector2 linkCentre, plainCentre;
    for (const auto& g : t->glyphBoxes()) {
        if (g.character == U'h' && g.link == 0) linkCentre = g.box.center();
        if (g.character == U'R') plainCentre = g.box.center();
    }
    // The label sits at the screen centre (400, 300); glyph boxes are relative to its pivot.
    EXPECT_EQ(t->FindLinkAt({400 + linkCentre.x, 300 + linkCentre.y}), "terms");
    EXPECT_EQ(t->FindLinkAt({400 + plainCentre.x, 300 + plainCentre.y}), "");
    EXPECT_EQ(t->FindLinkAt({400 + linkCentre.x, 300 + 29}), "") << "above the line";
    EXPECT_EQ(t->linkIds(), (std::vector<std::string>{"terms"}));
}

TEST_F(UiFixture, MeasuredBoundsAndWrapping) {
    Text* t = AddLabel(canvasObject, "Find all the differences", {1000, 100});
    const Vector2 one = t->textBounds();
    EXPECT_GT(one.x, 100.f);
    EXPECT_NEAR(t->preferredWidth(), one.x, 1.f);
    t->fontSize = 48.f;
    EXPECT_NEAR(t->textBounds().x, one.x * 2.f, one.x * 0.1f) << "twice the font size, about twice as wide";
    t->fontSize = 24.f;
    t->rectTransform()->SetSizeDelta({one.x * 0.6f, 100});
    const Vector2 wrapped = t->textBounds();
    EXPECT_LE(wrapped.x, one.x * 0.6f);
    EXPECT_NEAR(wrapped.y, one.y * 2.f, 1.f) << "two lines";
    t->wordWrap = false;
    EXPECT_NEAR(t->textBounds().y, one.y, 1.f);
    // Markup takes no room.
    t->SetText("<color=#FF0000>Find all</color> the <link=x>differences</link>");
    EXPECT_NEAR(t->textBounds().x, one.x, one.x * 0.02f) << "kerning across runs may differ slightly";
}

TEST_F(UiFixture, EveryLanguageHasItsGlyphs) {
    const char* lines[] = {
        "Find all the differences",         // En
        "Найдите все отличия",              // Ru
        "Trouvez toutes les différences",   // Fr
        "すべての違いを見つけてください",   // Jp
        "Encontre todas as diferenças",     // PtBr
        "모든 차이점을 찾으세요",           // Ko
        "Encuentra todas las diferencias",  // EsEu
        "Finde alle Unterschiede",          // De
        "Trova tutte le differenze",        // It
        "Tüm farklılıkları bul: ğşıİçö",    // Tr
        "找出所有的不同之处",               // ZhHans
        "找出所有的不同之處",               // ZhHant
    };
    auto device = SdlRenderDevice::CreateSoftware(800, 600);
    ASSERT_TRUE(device);
    for (const char* line : lines) {
        Text* t = AddLabel(canvasObject, line, {780, 80}, 32.f);
        EXPECT_TRUE(t->AllGlyphsAvailable()) << line;
        t->color = Color::White();
        RenderSystem::DrawFrame(*device);
        auto frame = device->ReadPixels();
        int lit = 0;
        for (int y = 250; y < 350; ++y)
            for (int x = 0; x < 800; ++x) lit += frame->GetPixel(x, y).r > 0.5f;
        EXPECT_GT(lit, 200) << line;
        t->gameObject()->SetActive(false);
    }
    // Lines without spaces (Chinese, Japanese) still wrap to the width.
    Text* cjk = AddLabel(canvasObject, "すべての違いを見つけてください", {200, 300}, 32.f);
    EXPECT_LE(cjk->textBounds().x, 200.f);
    EXPECT_GT(cjk->textBounds().y, 80.f) << "several lines";
    // The check is not vacuous: a code point no font covers is reported.
    Text* t = AddLabel(canvasObject, "\xF0\x90\x8E\x80", {100, 50});  // U+10380, Ugaritic
    EXPECT_FALSE(t->AllGlyphsAvailable());
    EXPECT_EQ(Font::Default()->FaceFor(U'ж'), 0);
    EXPECT_EQ(Font::Default()->FaceFor(U'違'), 1);
    EXPECT_EQ(Font::Default()->FaceFor(U'모'), 2);
}

// The files after a font's first are opened only when a glyph is first looked for in them; one that
// turns out not to be a font is reported once and passed over, and a missing one is left out at once.
TEST_F(UiFixture, FallbackFontsOpenWhenFirstNeeded) {
    const std::vector<std::string>& shipped = Font::Default()->paths();
    ASSERT_GE(shipped.size(), 2u);
    testing_support::TempDir dir;
    std::ofstream(dir.File("broken.ttf")) << "not a font";
    const int errors = h.log().Count(LogLevel::Error);
    auto font = Font::FromFiles({shipped[0], dir.File("broken.ttf"), shipped[1]});
    EXPECT_EQ(font->paths().size(), 3u);
    EXPECT_EQ(font->FaceFor(U'a'), 0);
    EXPECT_EQ(h.log().Count(LogLevel::Error), errors) << "nothing but the first file was opened";
    for (int lookup = 0; lookup < 2; ++lookup) EXPECT_EQ(font->FaceFor(U'違'), 2);
    EXPECT_EQ(h.log().Count(LogLevel::Error), errors + 1) << "the broken file is reported once";
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "broken.ttf"));
    auto missing = Font::FromFiles({shipped[0], dir.File("missing.ttf")});
    EXPECT_EQ(missing->paths().size(), 1u);
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "missing.ttf"));
}
