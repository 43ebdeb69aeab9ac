/*
 * Runs one level from setup to win. Start checks its references, places the cameras, couples the
 * controllers, generates the level, subscribes to both pictures and then raises StartedEvent, so a
 * listener has to be added before that. Afterwards picks from either picture meet in
 * ItemPickedHandler, which lowers the shared _Remaining and sets _Won at zero; from then on
 * further picks and misses are ignored. Update watches for Escape and for a changed screen size,
 * which goes through the same ApplyLayout that Start used.
 */
#include "game/play/LevelPlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/Sound.h"
#include "game/camera/WorldController.h"
#include "game/level/HogGroup.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/LevelHooks.h"
#include "game/level/LocationAPI.h"

namespace game {

void LevelPlay::Awake() {
    _Instance = this;
    // The hooks look up Instance on each call instead of capturing this, so a call that finds no
    // play gets the fallback 5 rather than a dangling pointer.
    LevelHooks::RemainingCount = [] {
        const LevelPlay* play = LevelPlay::Instance();
        return play ? play->RemainingCount() : 5;
    };
    LevelHooks::CurrentGameDialog = []() -> engine::Component* {
        LevelPlay* play = LevelPlay::Instance();
        if (!play) return nullptr;
        // When LevelPlay runs without a play screen, the play itself stands in for it.
        engine::Component* screen = play->Screen.Get();
        return screen ? screen : play;
    };
}

void LevelPlay::OnDestroy() {
    // If another LevelPlay has become Instance in the meantime, the installed hooks are that
    // one's, so this one must leave them alone.
    if (_Instance.Get() != this) return;
    _Instance.Reset();
    LevelHooks::RemainingCount = nullptr;
    LevelHooks::CurrentGameDialog = nullptr;
}

int LevelPlay::TotalItemCount() const {
    const HogScene* scene = LevelScene.Get();
    return scene ? scene->TotalItems() : 0;
}

void LevelPlay::Start() {
    HogScene* hogScene = LevelScene.Get();
    LocationAPI* registry = Registry.Get();
    // Returning here leaves _LayoutWidth at 0, so Update does no layout either, and StartedEvent
    // is not raised.
    if (!hogScene || !registry || !Controller || !Controller2) {
        engine::Log::Error("The play screen is missing its level <" + name() + ">");
        return;
    }
    HogWorld* world = hogScene->World.Get();
    HogWorld* world2 = hogScene->World2.Get();
    if (!world || !world2) {
        engine::Log::Error("The play screen needs both pictures <" + name() + ">");
        return;
    }
    engine::Canvas::UpdateAllLayouts();
    SetupCameras();
    SetupControllers(world, world2);
    world->CameraWorld = registry->CameraWorld;
    world2->CameraWorld = registry->CameraWorld2;
    hogScene->Generate();
    // The total is taken before the picks are subscribed, so the first find already counts down
    // from the full number.
    _Remaining = hogScene->TotalItems();
    Subscribe(world, world2);
    Controller->ZoomOut({});
    Controller->Enabled(true);
    Controller2->Enabled(true);
    // The controllers are initialised and the count is set by now: OverviewMap reads the picture's
    // size from the first controller in its handler and would stay hidden if that were still zero.
    // The count follows as an event of its own, so listeners get the starting number without
    // waiting for a find.
    StartedEvent.Raise();
    RemainingChangedEvent.Raise(_Remaining);
}

void LevelPlay::SetupCameras() {
    engine::Camera* cam1 = Registry->CameraWorld.Get();
    engine::Camera* cam2 = Registry->CameraWorld2.Get();
    if (!cam1 || !cam2) return;
    cam2->gameObject()->SetActive(true);
    cam2->SetEnabled(true);
    ApplyLayout();
}

void LevelPlay::ApplyLayout() {
    engine::Camera* cam1 = Registry ? Registry->CameraWorld.Get() : nullptr;
    engine::Camera* cam2 = Registry ? Registry->CameraWorld2.Get() : nullptr;
    if (!cam1 || !cam2) return;
    _LayoutWidth = engine::Screen::width();
    _LayoutHeight = engine::Screen::height();
    // A square screen counts as landscape: 1000 by 1000 lies side by side, 1000 by 1001 is
    // stacked.
    _Portrait = PortraitFor(_LayoutWidth, _LayoutHeight);
    // Side by side: the first picture on the left. Stacked: the first on top. Each picture's screen area
    // (where its controller takes the pointer) covers its camera's viewport.
    const engine::Rect first =
        _Portrait ? engine::Rect{0.f, 0.5f, 1.f, 0.5f} : engine::Rect{0.f, 0.f, 0.5f, 1.f};
    // Viewport fractions start at the bottom-left, which is why the upper picture of a stacked
    // pair has y 0.5 and the lower one 0.
    const engine::Rect second =
        _Portrait ? engine::Rect{0.f, 0.f, 1.f, 0.5f} : engine::Rect{0.5f, 0.f, 0.5f, 1.f};
    cam1->rect = first;
    cam2->rect = second;
    const std::pair<WorldController*, engine::Rect> areas[] = {{Controller.Get(), first},
                                                               {Controller2.Get(), second}};
    for (const auto& [controller, r] : areas) {
        if (!controller) continue;
        if (engine::RectTransform* area = controller->RT.Get()) {
            // The viewport's corners become the anchors, (0.5, 0) and (1, 1) for the right-hand
            // picture, and a zero size delta makes the area fill exactly that span of its parent.
            area->SetAnchors({r.x, r.y}, {r.xMax(), r.yMax()});
            area->SetSizeDelta({0.f, 0.f});
            area->SetAnchoredPosition({0.f, 0.f});
        }
    }
}

void LevelPlay::SetupControllers(HogWorld* world, HogWorld* world2) {
    // Each controller takes its own picture's world first and the other's second. Sync is called
    // in both directions, so the coupling does not depend on which picture the player uses.
    Controller->Initialize(world, world2);
    Controller->Sync(Controller2.Get());
    Controller2->Initialize(world2, world);
    Controller2->Sync(Controller.Get());
}

void LevelPlay::Subscribe(HogWorld* world, HogWorld* world2) {
    // A pick in one world is handed to the other, so the same difference is picked in both
    // pictures; the count is fed separately by ItemPickedEvent below.
    world->ItemPickedByNameEvent.Add(world2, &HogWorld::PickDoubleItemByIDHandler);
    world2->ItemPickedByNameEvent.Add(world, &HogWorld::PickDoubleItemByIDHandler);
    world->ItemPickedEvent.Add(this, &LevelPlay::ItemPickedHandler);
    world2->ItemPickedEvent.Add(this, &LevelPlay::ItemPickedHandler);
    world->MissedEvent.Add(this, &LevelPlay::MissedHandler);
    world2->MissedEvent.Add(this, &LevelPlay::MissedHandler);
    Registry->BeforeWinEvent.Add(world, &HogWorld::BeforeWinHandler);
    Registry->BeforeWinEvent.Add(world2, &HogWorld::BeforeWinHandler);
}

void LevelPlay::Update() {
    if (QuitOnEscape && engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
    // A stored width of 0 means nothing has been laid out yet, so there is nothing to redo.
    if (_LayoutWidth == 0 ||
        (engine::Screen::width() == _LayoutWidth && engine::Screen::height() == _LayoutHeight))
        return;
    // A resize (or a turn across the square): the same play, laid out for the new shape.
    const bool wasPortrait = _Portrait;
    ApplyLayout();
    if (WorldController* c = Controller.Get()) c->Relayout();
    if (WorldController* c = Controller2.Get()) c->Relayout();
    // Only a change of orientation is announced: going from 1920 by 1080 to 1280 by 720 lays out
    // again silently, going to 1080 by 1920 raises the event with true.
    if (_Portrait != wasPortrait) LayoutChangedEvent.Raise(_Portrait);
}

void LevelPlay::ItemPickedHandler(HogGroup* hogGroup, engine::Vector2 pos) {
    if (!hogGroup || _Won) return;
    LastPickPosition = pos;
    const std::string key = hogGroup->name();
    if (HogScene* hogScene = LevelScene.Get()) hogScene->CollectUIItem(key);
    const int total = TotalItemCount();
    // The found sound climbs with the number of differences found before this one.
    Sound::PlayItem(total - _Remaining);
    // In a level of 5 the first find passes 0 to PlayItem above, then lowers the count to 4 and
    // logs 1 of 5.
    _Remaining -= 1;
    engine::Log::Info("Found <" + key + ">: " + std::to_string(total - _Remaining) + " of " +
                      std::to_string(total));
    RemainingChangedEvent.Raise(_Remaining);
    if (_Remaining > 0) return;
    // Set before BeforeWin and WinEvent, so a pick or miss that arrives while their handlers run
    // is already ignored and the win cannot be raised twice.
    _Won = true;
    engine::Log::Info("All differences found");
    if (LocationAPI* registry = Registry.Get()) registry->BeforeWin();
    WinEvent.Raise();
}

void LevelPlay::MissedHandler(engine::Vector2 pos) {
    if (_Won) return;
    // Raised whether or not the sound plays: PlayHud switches MissSound off, and its screen
    // answers misses through this event.
    MissedEvent.Raise(pos);
    if (MissSound) Sound::Play(SoundName::Missclick);
    engine::Log::Info("Miss at canvas (" + std::to_string(std::lround(pos.x)) + ", " +
                      std::to_string(std::lround(pos.y)) + ")");
}

}  // namespace game
