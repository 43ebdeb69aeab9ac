// The widget kit's controls driven by the pointer calls a player's taps and drags produce.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Button.h"
#include "game/ui/DynamicColor.h"
#include "game/ui/RadioButton.h"
#include "game/ui/RatingBar.h"
#include "game/ui/Seekbar.h"
#include "game/ui/ToggleControl.h"
#include "game/ui/UISwitch.h"
#include "game/ui/WidgetUtils.h"
#include "tests/support/Harness.h"

namespace {

using engine::GameObject;
using engine::PointerEventData;

// Calls the widgets' pointer handlers directly, with no event system between, and checks their
// values, their events and the parts they draw. Build makes a scene with one control on a 200 by
// 40 root, lets a setup function add child parts and settings, then steps once. Bars that turn a
// position into a value get the pointer's x from At; for the other controls a default event is
// enough.
PointerEventData At(float x) {
    PointerEventData e;
    e.position = {x, 0.f};
    return e;
}

class WidgetTest : public ::testing::Test {
protected:
    template <class T>
    T* Build(const std::function<void(GameObject*, T*)>& setup = {}) {
        // setup runs inside the scene build, after the component is added but before the first
        // Step, so the control's parts and settings are in place by the time frames run.
        T* made = nullptr;
        h.BuildScene("widgets", [&](engine::Scene& s) {
            GameObject* root = s.CreateRoot("Control");
            engine::RectTransform::GetOrAdd(root)->SetSize({200.f, 40.f});
            made = root->AddComponent<T>();
            if (setup) setup(root, made);
        });
        h.Step();
        return made;
    }
    testing_support::Harness h;
};

TEST_F(WidgetTest, CheckboxFlipsOnTapAndIgnoresRewritingItsValue) {
    auto* box = Build<game::Checkbox>();
    std::vector<bool> reported;
    box->valueChangedEvent.Add([&](bool v) { reported.push_back(v); });
    box->SetValue(false);  // its current value: nothing to play, nothing to report
    EXPECT_FALSE(box->IsAnimated());
    PointerEventData e;
    // No enter or press comes first: for a checkbox the release alone is a tap.
    box->OnPointerUp(e);
    box->OnPointerUp(e);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    // A write from code changes the value but raises no event, so the count stays at the two taps.
    box->SetValue(true);
    EXPECT_TRUE(box->Value());
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(WidgetTest, RadioGroupKeepsOneButtonOn) {
    game::RadioButtonGroup* group = nullptr;
    std::vector<game::RadioButton*> buttons;
    h.BuildScene("radio", [&](engine::Scene& s) {
        GameObject* root = s.CreateRoot("Group");
        group = root->AddComponent<game::RadioButtonGroup>();
        for (int i = 0; i < 3; ++i) {
            auto* b =
                GameObject::Create("Option" + std::to_string(i), root)->AddComponent<game::RadioButton>();
            b->buttonGroup = group;
            buttons.push_back(b);
        }
    });
    std::vector<GameObject*> selected;
    int clicks = 0;
    group->optionSelectedEvent.Add([&](GameObject* o) { selected.push_back(o); });
    buttons[1]->clickedEvent.Add([&] { ++clicks; });
    PointerEventData e;
    buttons[0]->OnPointerUp(e);
    // Drops whatever the first tap reported, so the list shows the second tap alone.
    selected.clear();
    buttons[0]->OnPointerUp(e);  // already on: nothing
    EXPECT_TRUE(selected.empty());
    buttons[1]->OnPointerUp(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selected, (std::vector<GameObject*>{buttons[1]->gameObject()}));
    EXPECT_FALSE(buttons[0]->Value());
    EXPECT_TRUE(buttons[1]->Value());
    EXPECT_FALSE(buttons[2]->Value());
}

TEST_F(WidgetTest, ButtonClicksOnlyWhenReleasedOverItself) {
    auto* button = Build<game::Button>();
    int clicks = 0;
    button->clickedEvent.Add([&] { ++clicks; });
    PointerEventData e;
    button->OnPointerEnter(e);
    button->OnPointerDown(e);
    button->OnPointerExit(e);
    button->OnPointerUp(e);
    EXPECT_EQ(clicks, 0);
    button->OnPointerEnter(e);
    button->OnPointerDown(e);
    // Leaving does not cancel the press: with the pointer back over the button before the release,
    // it still clicks.
    button->OnPointerExit(e);
    button->OnPointerEnter(e);
    button->OnPointerUp(e);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, RatingBarStoresHalfStarsAndSlidesItsMask) {
    auto* bar = Build<game::RatingBar>([](GameObject* root, game::RatingBar*) {
        auto* mask = GameObject::Create("Mask", root);
        engine::RectTransform::GetOrAdd(mask);
        mask->AddComponent<engine::Image>()->fillAmount = 0.f;
    });
    ASSERT_TRUE(bar->mask);
    const struct {
        float in, stored;
    } cases[] = {{3.3f, 3.5f}, {3.2f, 3.f}, {2.25f, 2.f}, {2.75f, 3.f}, {0.1f, 0.f}};
    // The input is doubled, rounded and halved, with ties going to the even number: 2.25 gives
    // 4.5, then 4, so 2; 2.75 gives 5.5, then 6, so 3. 3.3 gives 6.6, then 7, so 3.5.
    for (const auto& c : cases) {
        bar->SetValue(c.in);
        EXPECT_FLOAT_EQ(bar->Value(), c.stored) << c.in;
    }
    bar->SetValue(4.f);
    h.StepSeconds(1.0);
    // 4 of 5 stars is 0.8; the fill slides there over time, hence the second of frames.
    EXPECT_NEAR(bar->mask->fillAmount, 0.8f, 0.002f);
    // A release at the right quarter of a 200-wide bar centred on the origin: 3.75 stars -> 4.
    std::vector<float> reported;
    bar->valueChangedEvent.Add([&](float v) { reported.push_back(v); });
    PointerEventData up = At(50.f);
    bar->OnPointerUp(up);
    // (50 + 100) / 200 * 5 = 3.75, doubled 7.5, rounded to 8, so 4. The bar already stood at 4, so
    // a release reports even when the value stays the same.
    EXPECT_EQ(reported, (std::vector<float>{4.f}));
}

TEST_F(WidgetTest, BarsWithoutWidthGiveZeroNotNaN) {
    auto* bar = Build<game::RatingBar>();
    bar->rect->SetSize({0.f, 40.f});
    // Dividing by a width of 0 would give infinity or NaN; the bar answers with fraction 0
    // instead.
    EXPECT_EQ(bar->Fraction({10.f, 0.f}), 0.f);
    PointerEventData up = At(10.f);
    bar->OnPointerUp(up);
    EXPECT_EQ(bar->Value(), 0.f);

    auto* seek = Build<game::Seekbar>([](GameObject* root, game::Seekbar* s) {
        engine::RectTransform::GetOrAdd(GameObject::Create("Background", root))->SetSize({0.f, 10.f});
        s->minValue = 2.f;
        s->maxValue = 8.f;
    });
    // The drag is measured against the background, not the 200-wide root, where x = 30 would be
    // 0.65 of the way and give 5.9. No width counts as fraction 0, which is minValue.
    seek->DragStep({30.f, 0.f});
    EXPECT_FALSE(std::isnan(seek->Value()));
    EXPECT_EQ(seek->Value(), 2.f);
}

TEST_F(WidgetTest, SeekbarMapsThePointerAndRedrawsWhenWritten) {
    auto* seek = Build<game::Seekbar>([](GameObject* root, game::Seekbar* s) {
        engine::RectTransform::GetOrAdd(GameObject::Create("Background", root))->SetSize({100.f, 10.f});
        engine::RectTransform::GetOrAdd(GameObject::Create("Knob_shadow", root));
        GameObject* fill = GameObject::Create("Fill", root);
        engine::RectTransform::GetOrAdd(fill);
        fill->AddComponent<engine::Image>();
        s->minValue = 0.f;
        s->maxValue = 10.f;
    });
    ASSERT_TRUE(seek->Fill && seek->knob && seek->background);
    seek->SetValue(2.5f);
    // There is no Step in between, so SetValue itself redraws. 2.5 of 10 is 0.25 of the 100-wide
    // background, which puts the knob 25 from its left edge.
    EXPECT_FLOAT_EQ(seek->Fill->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(seek->knob->anchoredPosition().x, 25.f);
    seek->SetValue(40.f);
    EXPECT_FLOAT_EQ(seek->Value(), 10.f);

    // The background spans local x -50 ... 50; its left edge is the start of the bar.
    seek->wholeNumbers = true;
    seek->DragStep({-12.f, 0.f});  // 3.8 -> 4
    EXPECT_FLOAT_EQ(seek->Value(), 4.f);
    seek->inverted = true;
    // The left edge is fraction 0, which inverted turns into 1: the value becomes 10 while the
    // knob stays under the pointer at 0.
    seek->DragStep({-50.f, 0.f});
    EXPECT_FLOAT_EQ(seek->Value(), 10.f);
    EXPECT_FLOAT_EQ(seek->knob->anchoredPosition().x, 0.f);

    seek->minValue = seek->maxValue = 3.f;
    seek->SetValue(3.f);
    // Without a range, (3 - 3) / (3 - 3) would be 0/0; the bar counts as full instead.
    EXPECT_FLOAT_EQ(seek->RelativeValue(), 1.f);
}

TEST_F(WidgetTest, ColouringPartsTintFromTheControlsBaseColour) {
    game::DynamicColor* part = nullptr;
    auto* box = Build<game::Checkbox>([&](GameObject* root, game::Checkbox* c) {
        c->color = {1.f, 0.f, 0.f, 1.f};
        GameObject* face = GameObject::Create("Face", root);
        engine::RectTransform::GetOrAdd(face);
        face->AddComponent<engine::Image>()->color = {0, 0, 1, 0.3f};
        part = face->AddComponent<game::DynamicColor>();
        part->parentObject = root;
        part->vFactor = 0.5f;
        part->sFactor = 0.5f;
        part->keepAlpha = true;
    });
    const engine::Color c = part->gameObject()->GetComponent<engine::Image>()->color;
    // Pure red has saturation 1 and value 1. Halving both gives 0.5 and 0.5, so red is 0.5 and
    // green and blue are 0.5 * (1 - 0.5) = 0.25.
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.25f, 1e-5f);
    EXPECT_NEAR(c.b, 0.25f, 1e-5f);
    // keepAlpha holds the image's own 0.3 in place of the base colour's 1.
    EXPECT_NEAR(c.a, 0.3f, 1e-5f);
    (void)box;
}

TEST_F(WidgetTest, ChildLookupAndImageSwitch) {
    auto* sw = Build<game::UISwitch>([](GameObject* root, game::UISwitch* s) {
        GameObject* hidden = GameObject::Create("Target", root);
        // The inactive namesake comes first, directly under the root, so a search that took it
        // would fail the activeSelf check; the wanted match lies one level deeper.
        hidden->SetActive(false);
        GameObject* holder = GameObject::Create("Holder", root);
        GameObject* target = GameObject::Create("Target", holder);
        engine::RectTransform::GetOrAdd(target);
        s->TargetImage = target->AddComponent<engine::Image>();
        s->OnSprite = engine::Sprite::Create(nullptr, engine::Rect{0.f, 0.f, 4.f, 4.f});
    });
    GameObject* found = game::Utils::FindChildByName("Target", sw->gameObject());
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->activeSelf());
    EXPECT_EQ(game::Utils::GetChildByName<engine::Image>("Target", sw->gameObject()), sw->TargetImage.Get());
    EXPECT_EQ(game::Utils::GetChildByName<engine::Image>("Nothing", sw->gameObject()), nullptr);
    sw->SetChecked(true);
    EXPECT_EQ(sw->TargetImage->sprite, sw->OnSprite);
    sw->SetChecked(false);
    // No off sprite was set, so switching off leaves the image with none.
    EXPECT_EQ(sw->TargetImage->sprite, nullptr);
}

}  // namespace
