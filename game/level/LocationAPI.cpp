/*
 * Publishes the scene's registry through a static weak reference, finds the play screen through
 * LevelHooks and maps screen points to canvas coordinates. Instance gives this registry from Awake
 * until OnDestroy or until another one's Awake replaces it.
 */
#include "game/level/LocationAPI.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/HogRules.h"
#include "game/common/SceneName.h"
#include "game/level/LevelHooks.h"

namespace game {

void LocationAPI::Awake() {
    _Instance = this;
    engine::Input::SetMultiTouchEnabled(HogRules::UseZoom);
    LocationFreeHint = 1;
}

void LocationAPI::Start() {
    const bool profileLoaded = !LevelHooks::IsProfileLoaded || LevelHooks::IsProfileLoaded();
    if (!profileLoaded) {
        engine::SceneManager::LoadScene(SceneName::Loader);
        return;
    }
    _GameDialog = LevelHooks::CurrentGameDialog ? LevelHooks::CurrentGameDialog() : nullptr;
}

void LocationAPI::OnDestroy() {
    // Another registry's Awake may have taken the reference over already; clearing it without this
    // test would drop the newer one.
    if (_Instance.Get() == this) _Instance.Reset();
}

engine::Vector2 LocationAPI::ScreenToCanvas(engine::Vector2 screenPos) const {
    const auto screenW = static_cast<float>(engine::Screen::width());
    const auto screenH = static_cast<float>(engine::Screen::height());
    engine::RectTransform* rect = CanvasRect.Get();
    if (!rect) {
        engine::Log::Error("CanvasRect not set <" + name() + ">");
        return {screenPos.x - screenW * 0.5f, screenPos.y - screenH * 0.5f};
    }
    // A canvas's own size is current for this screen even before its first layout pass.
    auto* canvas = rect->GetComponent<engine::Canvas>();
    const engine::Vector2 size = canvas ? canvas->size() : rect->size();
    const float w = size.x;
    const float h = size.y;
    const bool constantPixelSize = !canvas || canvas->scaleMode == engine::CanvasScaleMode::ConstantPixelSize;
    // Pixels equal canvas units here, so only the origin moves: on an 800 x 600 canvas (500, 300)
    // becomes (100, 0).
    if (constantPixelSize) return {screenPos.x - w * 0.5f, screenPos.y - h * 0.5f};
    // Other modes rescale first: with a 1920 wide screen and a 960 wide canvas, x 1440 becomes 720
    // - 480 = 240.
    return {screenPos.x / screenW * w - w * 0.5f, screenPos.y / screenH * h - h * 0.5f};
}

void LocationAPI::BeforeWin() {
    BeforeWinEvent.RaiseIfAny();
}

}  // namespace game
