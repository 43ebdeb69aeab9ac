/*
 * Keeps two dark overlays, one for each picture, with their lights on the same spot. AddTo creates
 * the component only when the level's settings ask for it; StartedHandler, called on the play's
 * StartedEvent, makes the lights and gives the controllers a tap filter, and until then _Started
 * keeps Update idle. Pointer movement comes in through Update and taps through the filter.
 * Whichever path moves one light then calls Follow, which carries the other along.
 */
#include "game/play/FlashlightPlay.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/camera/WorldController.h"
#include "game/common/GameOptions.h"
#include "game/level/HogFlashlight.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationAPI.h"
#include "game/play/LevelPlay.h"

namespace game {

namespace {

HogFlashlight* MakeLight(const char* name, engine::GameObject* parent, engine::Camera* camera,
                         const HogWorld* world) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetLayer(world->gameObject()->layer());
    auto* light = go->AddComponent<HogFlashlight>();
    if (world->BackSprite) {
        // The whole picture lies dark, whatever part of it a camera shows.
        const engine::Rect r = world->BackSprite->rect();
        const engine::Vector3 p = world->transform().position();
        // The world's position is taken as the middle of the picture: 1000 by 800 at (0, 0) gives
        // the cover (-500, -400, 1000, 800).
        light->AlsoCover = {p.x - r.width / 2.f, p.y - r.height / 2.f, r.width, r.height};
    }
    light->Initialize(camera);
    if (engine::MeshRenderer* renderer = light->OverlayRenderer())
        renderer->sortingOrder = FlashlightPlay::SortingOrder;
    return light;
}

engine::Camera* CameraOf(const LevelPlay* play, int picture) {
    const LocationAPI* registry = play ? play->Registry.Get() : nullptr;
    if (!registry) return nullptr;
    return (picture == 0 ? registry->CameraWorld : registry->CameraWorld2).Get();
}

}  // namespace

FlashlightPlay* FlashlightPlay::AddTo(engine::Scene& scene, LevelPlay& play) {
    if (!GameOptions::LevelBaseConfig().UseFlashlight) return nullptr;
    auto* flashlight = scene.CreateRoot("Flashlight")->AddComponent<FlashlightPlay>();
    flashlight->Play = &play;
    return flashlight;
}

void FlashlightPlay::Awake() {
    // Play has to be set by now: otherwise nothing is subscribed and the overlays are not made
    // when play starts.
    if (LevelPlay* play = Play.Get()) {
        play->StartedEvent.Add(this, &FlashlightPlay::StartedHandler);
        play->WinEvent.Add(this, &FlashlightPlay::WinHandler);
    } else
        engine::Log::Error("A flashlight level without its play <" + name() + ">");
}

void FlashlightPlay::StartedHandler() {
    LevelPlay* play = Play.Get();
    const HogScene* scene = play ? play->LevelScene.Get() : nullptr;
    const HogWorld* world = scene ? scene->World.Get() : nullptr;
    const HogWorld* world2 = scene ? scene->World2.Get() : nullptr;
    engine::Camera* cam = CameraOf(play, 0);
    engine::Camera* cam2 = CameraOf(play, 1);
    // Both pictures are checked before the first light is made, so a failure leaves no half-built
    // pair: _Started stays false and the controllers keep their usual taps and drags.
    if (!world || !world2 || !cam || !cam2) {
        engine::Log::Error("A flashlight level needs both pictures and their cameras <" + name() + ">");
        return;
    }
    _Light = MakeLight("Flashlight", gameObject(), cam, world);
    _Light2 = MakeLight("Flashlight2", gameObject(), cam2, world2);
    Follow(0);
    engine::WeakRef<FlashlightPlay> self(this);
    for (WorldController* controller : {play->Controller.Get(), play->Controller2.Get()}) {
        if (!controller) continue;
        controller->fingerDragsCamera = false;
        // True lets the tap count. The filter holds this component weakly and lets every tap
        // through once it is gone.
        controller->TapFilter = [self](engine::Vector2 pos, int pointerId) {
            FlashlightPlay* flashlight = self.Get();
            return !flashlight || flashlight->TapFilterHandler(pos, pointerId);
        };
    }
    _LastMouse = engine::Input::mousePosition();  // the light moves once the mouse does
    _Started = true;
}

void FlashlightPlay::WinHandler() {
    for (int picture = 0; picture < 2; ++picture)
        if (HogFlashlight* light = Light(picture)) light->Grow();
}

int FlashlightPlay::PictureAt(engine::Vector2 screen) const {
    for (int picture = 0; picture < 2; ++picture) {
        const engine::Camera* camera = CameraOf(Play.Get(), picture);
        if (camera && camera->pixelRect().Contains(screen)) return picture;
    }
    return -1;
}

// Goes from one screen spot to the other by way of a world point used for both cameras, so
// different pans and zooms are allowed for. With equal views whose areas start at x = 0 and x =
// 960, a light at 300 puts the other at 1260.
void FlashlightPlay::Follow(int picture) {
    // The other picture's light goes to the same picture spot, seen through its own camera.
    HogFlashlight* from = Light(picture);
    HogFlashlight* to = Light(1 - picture);
    const engine::Camera* fromCam = CameraOf(Play.Get(), picture);
    const engine::Camera* toCam = CameraOf(Play.Get(), 1 - picture);
    if (!from || !to || !fromCam || !toCam) return;
    const engine::Vector2 pointed = from->UICenter();
    const engine::Vector3 world = fromCam->ScreenToWorldPoint({pointed.x, pointed.y, 0.f});
    const engine::Vector3 screen = toCam->WorldToScreenPoint(world);
    to->SetPosition({screen.x, screen.y});
}

void FlashlightPlay::PointAt(engine::Vector2 screen) {
    const int picture = PictureAt(screen);
    HogFlashlight* light = picture >= 0 ? Light(picture) : nullptr;
    if (!light) return;
    light->SetPosition(screen);
    Follow(picture);
}

// A position with no light, such as one outside both pictures, passes.
bool FlashlightPlay::TapFilterHandler(engine::Vector2 pos, int pointerId) {
    // The light follows the mouse, so a click is where the light is, even when the mouse moved in the
    // same frame; a finger finds only inside the light it dragged there.
    if (pointerId == engine::Input::kMousePointerId) PointAt(pos);
    const int picture = PictureAt(pos);
    const HogFlashlight* light = picture >= 0 ? Light(picture) : nullptr;
    return !light || light->InRadius(pos, 1.f);
}

void FlashlightPlay::Update() {
    if (!_Started) return;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase != engine::TouchPhase::Moved || engine::Input::touchCount() > 1) continue;
        // The picture is taken from where the finger was before this step, so a step over the
        // border still moves the light it was dragging: at 970 after a move of 20 it counts as
        // 950.
        const int picture = PictureAt(touch.position - touch.deltaPosition);
        if (HogFlashlight* light = picture >= 0 ? Light(picture) : nullptr) {
            // Moved by the finger's step, not to the finger, so the finger need not cover the
            // light.
            light->SetDeltaPosition(touch.deltaPosition);
            Follow(picture);
        }
        return;
    }
    const engine::Vector2 mouse = engine::Input::mousePosition();
    // A resting mouse is ignored; otherwise it would pull the light back right after a finger had
    // dragged it away.
    if (mouse.x == _LastMouse.x && mouse.y == _LastMouse.y) return;
    _LastMouse = mouse;
    PointAt(mouse);
}

}  // namespace game
