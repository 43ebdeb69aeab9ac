// Opens the game window with one button and exits 0 when a real click reaches the button's handler;
// exits 3 when no click arrives within the frame budget. Driven by window_click.sh under Xvfb.

#include <cstdio>

#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
bool clicked = false;
}

int main() {
    SceneManager::BuildSceneImmediate("probe", [](Scene& s) {
        GameObject* canvasObj = s.CreateRoot("Canvas");
        RectTransform::GetOrAdd(canvasObj);
        canvasObj->AddComponent<Canvas>();
        canvasObj->AddComponent<GraphicRaycaster>();
        canvasObj->AddComponent<EventSystem>();
        // A decoy covering the lower half: a click with the y axis the wrong way round lands on it.
        GameObject* decoy = GameObject::Create("Decoy", canvasObj);
        RectTransform::GetOrAdd(decoy)->SetSizeDelta({1280.f, 360.f});
        decoy->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -180.f});
        decoy->AddComponent<Image>()->color = {0.3f, 0.1f, 0.1f, 1.f};
        decoy->AddComponent<Button>()->onClick.Add([] {
            std::puts("clicked the decoy: screen y is upside down");
            Application::Quit();
        });
        // The button: centred at window pixel (340, 160) from the top-left, i.e. screen (340, 560) from the
        // bottom-left.
        GameObject* button = GameObject::Create("Button", canvasObj);
        RectTransform::GetOrAdd(button)->SetSizeDelta({200.f, 100.f});
        button->GetComponent<RectTransform>()->SetAnchoredPosition({-300.f, 200.f});
        button->AddComponent<Image>()->color = {0.2f, 0.7f, 0.3f, 1.f};
        button->AddComponent<Button>()->onClick.Add([] {
            clicked = true;
            std::puts("clicked the button");
            Application::Quit();
        });
    });
    RunOptions options;
    options.title = "DiffgameClickProbe";
    options.width = 1280;
    options.height = 720;
    options.frames = 60 * 20;
    const int rc = RunLoop(options);
    SceneManager::Shutdown();
    if (rc != 0) return rc;
    return clicked ? 0 : 3;
}
