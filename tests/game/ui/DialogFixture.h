#pragma once
// The shared dialogs of a play scene on a 1280x720 screen, built as the game builds them, over a
// "picture" that records the pointer presses reaching it; a player's taps, presses and back key.

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/Localization.h"
#include "game/ui/GameDialogs.h"
#include "tests/support/Harness.h"

class PressCounter : public engine::Component, public engine::IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++presses; }
};

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::Input::Reset();
        h.BuildScene("hog", [&](engine::Scene& s) {
            game::Localization::AddTo(s);
            engine::GameObject* canvasObject = s.CreateRoot("Canvas");
            engine::RectTransform::GetOrAdd(canvasObject);
            canvasObject->AddComponent<engine::Canvas>();
            raycaster = canvasObject->AddComponent<engine::GraphicRaycaster>();
            canvasObject->AddComponent<engine::EventSystem>();
            engine::GameObject* picture = engine::GameObject::Create("Picture", canvasObject);
            engine::RectTransform* rt = engine::RectTransform::GetOrAdd(picture);
            rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            rt->SetSizeDelta({0.f, 0.f});
            picture->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
            this->picture = picture->AddComponent<PressCounter>();
            dialogs = game::GameDialogs::Build(canvasObject);
            if (BuildOnLayer) BuildOnLayer(dialogs.Layer.Get());
        });
        engine::Canvas::UpdateAllLayouts();
        Frame();
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::Input::Reset();
    }

    /// One frame, with whatever input was fed before it.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            h.Step();
            engine::Input::BeginFrame();
        }
    }
    void Seconds(double s) {
        h.StepSeconds(s);
        engine::Input::BeginFrame();
    }
    /// A mouse tap (press and release in one frame) at a screen point.
    void Tap(engine::Vector2 p) {
        engine::Input::OnMouseButton(0, true, p);
        engine::Input::OnMouseButton(0, false, p);
        Frame();
    }
    /// A tap on the middle of an object's rectangle.
    void TapOn(const engine::GameObject* object) { Tap(Centre(object)); }
    static engine::Vector2 Centre(const engine::GameObject* object) {
        engine::Vector3 c[4];
        object->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void BackKey() {
        engine::Input::OnKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::OnKey(engine::KeyCode::Escape, false);
    }

    /// Builds more of the scene on the dialog layer, as the game's builders do (set before SetUp).
    std::function<void(engine::GameObject* layer)> BuildOnLayer;
    testing_support::Harness h;
    engine::GraphicRaycaster* raycaster = nullptr;
    PressCounter* picture = nullptr;
    game::GameDialogs::Built dialogs;
};
