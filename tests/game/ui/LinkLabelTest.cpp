// Clickable links in a label, and the invisible touch area, driven by mouse clicks through the event
// system: an allowed link reaches the browser, a link to another host is refused, a click beside the
// links opens nothing; the touch area takes the clicks over what lies below it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SystemServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/BuildSettings.h"
#include "game/ui/EmptyGraphics.h"
#include "game/ui/OpenHyperlinks.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

class Browser : public engine::SystemServices::Provider {
public:
    std::vector<std::string> opened;
    bool OpenUrl(const std::string& url, std::string&) override {
        opened.push_back(url);
        return true;
    }
    bool SendToBackground(std::string&) override { return true; }
};

class LinkLabelTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        game::BuildSettings::Reload();
        _Previous = engine::SystemServices::SetProvider(browser);
    }
    void TearDown() override {
        engine::SystemServices::SetProvider(_Previous);
        UiFixture::TearDown();
    }
    void Click(engine::Vector2 p) {
        engine::Input::OnMouseButton(0, true, p);
        h.Step();
        engine::Input::OnMouseButton(0, false, p);
        h.Step();
    }
    // A screen point over the link `id` of the label, found by scanning its rectangle.
    static engine::Vector2 PointOn(const engine::Text& label, const std::string& id) {
        for (float y = 260; y <= 340; y += 4)
            for (float x = 100; x <= 700; x += 4)
                if (label.FindLinkAt({x, y}) == id) return {x, y};
        ADD_FAILURE() << "no point on " << id;
        return {};
    }

    std::shared_ptr<Browser> browser = std::make_shared<Browser>();

private:
    std::shared_ptr<engine::SystemServices::Provider> _Previous;
};

TEST_F(LinkLabelTest, AClickOnALinkOpensItOnlyWhenTheCheckAllowsIt) {
    const std::string allowed = "https://diffgame.example/en/privacy";
    const std::string foreign = "https://elsewhere.example/x";
    engine::GameObject* go = engine::GameObject::Create("Legal", canvasObject);
    engine::RectTransform::GetOrAdd(go)->SetSizeDelta({600, 80});
    auto* label = go->AddComponent<engine::Text>();
    label->fontSize = 30;
    label->SetText("Read our <link=" + allowed + ">privacy policy</link> or <link=" + foreign +
                   ">this</link>");
    auto* links = go->AddComponent<game::OpenHyperlinks>();
    h.Step();

    Click(PointOn(*label, allowed));
    EXPECT_EQ(links->LastLink(), allowed);
    Click(PointOn(*label, foreign));
    EXPECT_EQ(links->LastLink(), foreign);
    Click({102, 262});  // the label, away from its words
    EXPECT_EQ(links->LastLink(), "");
    EXPECT_EQ(browser->opened, (std::vector<std::string>{allowed}));
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Error, "Link refused <" + foreign + ">"));
}

TEST_F(LinkLabelTest, TheInvisibleTouchAreaTakesTheClicksOverWhatLiesBelow) {
    int clicks = 0;
    AddImage("Below", {0, 0}, {400, 200})->gameObject()->AddComponent<engine::Button>()->onClick.Add([&] {
        ++clicks;
    });
    engine::GameObject* area = engine::GameObject::Create("TouchArea", canvasObject);
    auto* rt = engine::RectTransform::GetOrAdd(area);
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition({-100, 0});
    int areaClicks = 0;
    area->AddComponent<game::EmptyGraphics>();
    area->AddComponent<engine::Button>()->onClick.Add([&] { ++areaClicks; });
    h.Step();
    Click({350, 300});  // under the touch area
    Click({550, 300});  // the part of the image it leaves free
    EXPECT_EQ(areaClicks, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
