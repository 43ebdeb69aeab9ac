#pragma once
// A screen-space canvas on an 800x600 screen with a raycaster and an event system, and helpers to add
// images to it.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(800, 600);
        engine::Input::Reset();
        h.BuildScene("ui", [&](engine::Scene& s) {
            canvasObject = s.CreateRoot("Canvas");
            engine::RectTransform::GetOrAdd(canvasObject);
            canvas = canvasObject->AddComponent<engine::Canvas>();
            raycaster = canvasObject->AddComponent<engine::GraphicRaycaster>();
            events = canvasObject->AddComponent<engine::EventSystem>();
        });
        events->pixelDragThreshold = 10;
        engine::Canvas::UpdateAllLayouts();
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::Input::Reset();
    }

    /// An image centred at `centre` (canvas units from the canvas centre) of the given size.
    engine::Image* AddImage(const char* name, engine::Vector2 centre, engine::Vector2 size,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* g = engine::GameObject::Create(name, parent ? parent : canvasObject);
        auto* rt = engine::RectTransform::GetOrAdd(g);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return g->AddComponent<engine::Image>();
    }

    testing_support::Harness h;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
    engine::EventSystem* events = nullptr;
};
