/*
 * Turns touches, mouse, wheel and keys into zoom and movement of an orthographic camera over a
 * level picture, and passes taps to the level. The zoom lives in _OrthographicSizeCurrent and
 * ApplySize hands it to the camera; after that SetCameraPosition must run, because it clamps the
 * position with the camera's size, raises UpdateCameraEvent and moves the scroll indicators. Pans
 * arrive there through DragCamera as pixel offsets. Initialize has to come first, as the input
 * handlers ignore everything until then. A controller tied to another by Sync copies its
 * placements without clamping them or raising its own event.
 */
#include "game/camera/WorldController.h"

#include <algorithm>
#include <cmath>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/MirrorFlipCamera.h"
#include "game/common/ComfortSettings.h"
#include "game/common/GameOptions.h"
#include "game/common/HogRules.h"
#include "game/level/HogWorld.h"

namespace game {

namespace {

engine::Vector3 ToVector3(engine::Vector2 v) {
    return {v.x, v.y, 0.f};
}

}  // namespace

// Fixed at compile time. It also gates the keyboard, because Update returns early where it is
// false.
bool WorldController::WheelZoomSupported() {
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    return false;
#else
    return true;
#endif
}

void WorldController::Initialize(HogWorld* world, HogWorld* /*world2*/) {
    // Two slots make a pinch possible. With zoom off there is one, so a second finger is not
    // tracked and IsZoom stays false.
    _Pointers.assign(HogRules::UseZoom ? 2 : 1, PointerData{});
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) engine::Log::Error("Camera not set <" + name() + ">");
    if (world && world->BackSprite) {
        const engine::Rect r = world->BackSprite->rect();
        // An orthographic size is half the visible height, so a picture 10 units high gives 5 and
        // just fills the view from top to bottom. That is the widest zoom allowed.
        const float size = r.height * 0.5f;
        if (camera) camera->orthographicSize = size;
        _OrthographicSizeCurrent = _OrthographicSizeMax = size;
        backWidth = r.width;
    } else {
        const float size = camera ? camera->orthographicSize : 0.f;
        _OrthographicSizeCurrent = _OrthographicSizeMax = size;
    }
    // With a size of 5 and an InverseMaxZoom of 0.25, the closest view has size 1.25 and Zoom()
    // reports 4 there.
    _OrthographicSizeMin = _OrthographicSizeMax * HogRules::InverseMaxZoom;
    MeasureViewport();
    _HogWorld = world;
    // Input starts switched off; Enabled(true) has to be called before taps or keys have an
    // effect.
    if (engine::Graphic* g = Graphics.Get()) g->raycastTarget = false;
    if (MirrorFlipCamera* flip = flipCamera.Get())
        flip->SetFlipHorizontal(GameOptions::LevelBaseConfig().UseMirror);
    _Initialized = true;
    // One live, initialized controller keeps the keyboard, so a key press is not handled by
    // several controllers at once. The next one to initialize takes over when the owner is gone.
    if (!_KeyboardOwner.Get() || !_KeyboardOwner.Get()->_Initialized) _KeyboardOwner = this;
}

// The ratio is the full screen width over the viewport's height in pixels: a 1000 by 2000 screen
// with a rect height of 0.5 gives 1000 / 1000 = 1. The rect's width is left out here because
// HalfWidth multiplies it in.
void WorldController::MeasureViewport() {
    const engine::Camera* camera = CameraWorld.Get();
    const float viewportHeight = camera ? camera->rect.height : 1.f;
    const float screenHeight = viewportHeight * static_cast<float>(engine::Screen::height());
    _AspectRatio = screenHeight > 0.f ? static_cast<float>(engine::Screen::width()) / screenHeight : 1.f;
}

void WorldController::Relayout() {
    engine::Camera* camera = CameraWorld.Get();
    if (!_Initialized || !camera) return;
    // The new aspect ratio must be known before the camera is placed, since BoundX depends on it.
    MeasureViewport();
    // The zoom and the place in the picture stay; only what the new shape cannot show is cut.
    _OrthographicSizeCurrent = ClampSize(_OrthographicSizeCurrent);
    ApplySize(_OrthographicSizeCurrent);
    SetCameraPosition(camera->transform().localPosition());
}

// The graphic's raycastTarget is the only store of this state. Tap and the keyboard read it too,
// and a missing graphic counts as disabled.
bool WorldController::Enabled() const {
    const engine::Graphic* g = Graphics.Get();
    return g && g->raycastTarget;
}

void WorldController::Enabled(bool value) {
    if (engine::Graphic* g = Graphics.Get()) g->raycastTarget = value;
}

// Works one way: this controller follows the given one. Because the handler raises no event, two
// controllers may follow each other without an endless exchange.
void WorldController::Sync(WorldController* controller) {
    if (controller) controller->UpdateCameraEvent.Add(this, &WorldController::UpdateCameraHandler);
}

float WorldController::Zoom() const {
    return _OrthographicSizeCurrent != 0.f ? _OrthographicSizeMax / _OrthographicSizeCurrent : 1.f;
}

// The exact comparison works because ClampSize returns _OrthographicSizeMin itself at the limit.
bool WorldController::IsMaxZoom() const {
    return _OrthographicSizeCurrent == _OrthographicSizeMin;
}

// --- bounds ---------------------------------------------------------------------------------------------

float WorldController::HalfWidth(float size) const {
    const engine::Camera* camera = CameraWorld.Get();
    const float w = camera ? camera->rect.width : 1.f;
    return w * _AspectRatio * size;
}

float WorldController::BoundX(float size) const {
    // How far the camera may move sideways from the middle. With _LocationAspect 1.5, a maximum
    // size of 5 and a visible half width of 4, that is 7.5 - 4 = 3.5. The result is negative when
    // the view is wider than the picture.
    return _LocationAspect * _OrthographicSizeMax - HalfWidth(size);
}

float WorldController::BoundY(float size) const {
    const float m = _OrthographicSizeMax;
    // Comes to m - size: with a maximum of 5, a view of size 2 may move 3 units up or down, and
    // the full view not at all.
    return m != 0.f ? (1.f - size / m) * m : 0.f;
}

float WorldController::ClampToBound(float v, float bound) {
    // The lower bound is tested first: with a negative bound every value ends on one side or the other.
    if (v < -bound) return -bound;
    return std::min(v, bound);
}

float WorldController::ClampSize(float size) const {
    // Written out rather than std::clamp, which is undefined should a rule make the limit exceed the maximum.
    return std::max(_OrthographicSizeMin, std::min(size, _OrthographicSizeMax));
}

// --- placement ------------------------------------------------------------------------------------------

engine::Vector2 WorldController::SetCameraPosition(engine::Vector3 pos) {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) {
        engine::Log::Error("Camera not set <" + name() + ">");
        return {};
    }
    // The size is read from the camera rather than from _OrthographicSizeCurrent, so a new zoom
    // must go through ApplySize before this call or the old bounds are used.
    const float s = camera->orthographicSize;
    const engine::Vector3 previous = camera->transform().localPosition();
    // The depth stays as it was, whatever z the caller passes.
    const engine::Vector3 placed{ClampToBound(pos.x, BoundX(s)), ClampToBound(pos.y, BoundY(s)), previous.z};
    camera->transform().SetLocalPosition(placed);
    // Followers receive the clamped placement, not the requested one. The event is raised even
    // when the camera has not moved.
    UpdateCameraEvent.Raise(placed, s);

    UpdateScrollIndicators(placed, s);
    // The movement that really took place, which is shorter than the one asked for when an edge
    // stopped it.
    return {placed.x - previous.x, placed.y - previous.y};
}

void WorldController::UpdateScrollIndicators(engine::Vector3 placed, float s) {
    const float m = _OrthographicSizeMax;
    if (engine::GameObject* track = scrollObjectDown.Get()) {
        auto* trackRect = track->GetComponent<engine::RectTransform>();
        engine::RectTransform* thumb = rtScrollDown.Get();
        if (trackRect && thumb && m != 0.f) {
            const float w = trackRect->size().x;
            // The thumb takes the visible share of the picture: a half width of 4 out of 7.5 on a
            // track 300 wide gives 160.
            thumb->SetSize({HalfWidth(s) / (_LocationAspect * m) * w, thumb->size().y});
            const engine::Vector3 lp = thumb->transform().localPosition();
            // Continuing that example with a picture 15 wide, a camera at its bound of 3.5 puts
            // the thumb at 70, and 70 + 80 reaches the track's end at 150.
            const float x = backWidth != 0.f ? placed.x * w / backWidth : 0.f;
            thumb->transform().SetLocalPosition({x, lp.y, 0.f});
        }
    }
    if (engine::GameObject* track = scrollObjectLeft.Get()) {
        // At full size the whole height is visible and there is nothing to scroll vertically.
        track->SetActive(s != m);
        auto* trackRect = track->GetComponent<engine::RectTransform>();
        engine::RectTransform* thumb = rtScrollLeft.Get();
        if (trackRect && thumb && m != 0.f) {
            const float h = trackRect->size().y;
            // Size 2 of 5 on a track 200 high gives a thumb of 80. With the camera at its bound of
            // 3 the thumb sits at 60, so its edge meets the track's end at 100.
            thumb->SetSize({thumb->size().x, s / m * h});
            const engine::Vector3 lp = thumb->transform().localPosition();
            thumb->transform().SetLocalPosition({lp.x, placed.y * h / (2.f * m), 0.f});
        }
    }
}

void WorldController::ApplySize(float size) {
    if (engine::Camera* camera = CameraWorld.Get()) camera->orthographicSize = size;
}

void WorldController::UpdateCamera() {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) return;
    if (canZoom) ApplySize(_OrthographicSizeCurrent);
    // Placing the camera where it already stands looks idle, but it clamps the position to the
    // bounds of the new size and tells the followers.
    SetCameraPosition(camera->transform().localPosition());
}

engine::Vector2 WorldController::DragCamera(engine::Vector2 delta) {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) return {};
    // Subtracting the converted origin cancels the camera's own position and leaves the pixel
    // distance in world units at the current zoom.
    const engine::Vector3 offset =
        camera->ScreenToWorldPoint({delta.x, delta.y, 0.f}) - camera->ScreenToWorldPoint({0.f, 0.f, 0.f});
    // The offset is subtracted so that the picture follows the pointer: a drag worth 2 units to
    // the right takes the camera from x = 1 to x = -1.
    return SetCameraPosition(camera->transform().localPosition() - offset);
}

void WorldController::UpdateCameraHandler(engine::Vector3 pos, float orthographicSize) {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) return;
    camera->transform().SetLocalPosition(pos);
    // A controller that cannot zoom follows the position but keeps its own size.
    if (canZoom) {
        _OrthographicSizeCurrent = orthographicSize;
        ApplySize(orthographicSize);
    }
    // The indicators show this picture's view, so they follow the copied placement too.
    if (_Initialized) UpdateScrollIndicators(pos, camera->orthographicSize);
}

// --- animated moves -------------------------------------------------------------------------------------

void WorldController::StartMove(engine::Vector3 target, float targetSize, float duration) {
    // The tweens of an earlier move would otherwise go on writing size and position alongside the
    // new ones.
    engine::Tween::StopAll(gameObject());
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) return;
    if (ComfortSettings::Current().reducedMotion) {
        // Less motion: the camera is at once where the move would end.
        UpdateZoomOut(targetSize);
        // Must follow the size change. At full size BoundY is 0, so a zoom-in target at y = 3
        // would be flattened to 0 if it were placed first.
        UpdateCameraPosition(target);
        return;
    }
    if (_OrthographicSizeCurrent != targetSize)
        engine::Tween::Float(this, _OrthographicSizeCurrent, targetSize, duration,
                             &WorldController::UpdateZoomOut);
    // Each step passes through SetCameraPosition, so a target near an edge is approached only as
    // far as the bounds of the current size allow.
    engine::Tween::Vector(this, camera->transform().localPosition(), target, duration,
                          &WorldController::UpdateCameraPosition);
}

void WorldController::ZoomOut(engine::Vector3 worldPos) {
    ScrollWithTime(worldPos, ZoomOutTime);
}

void WorldController::ScrollWithTime(engine::Vector3 worldPos, float zoomOutTime) {
    const float m = _OrthographicSizeMax;
    // The full view has no vertical play, hence y = 0. Clamping x beforehand with the full-size
    // bound lets the tween end where the camera can stand, instead of being cut off on the way.
    StartMove({ClampToBound(worldPos.x, BoundX(m)), 0.f, worldPos.z}, m, zoomOutTime);
}

void WorldController::ZoomIn(engine::Vector3 worldPos) {
    StartMove(worldPos, _OrthographicSizeMin, ZoomOutTime);
}

void WorldController::UpdateZoomOut(float value) {
    // With canZoom off the size stays put and only the position is clamped again.
    if (canZoom) _OrthographicSizeCurrent = value;
    UpdateCamera();
}

void WorldController::UpdateCameraPosition(engine::Vector3 worldPos) {
    SetCameraPosition(worldPos);
}

void WorldController::SetTutorialScrollPosition() {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) return;
    const float b = BoundX(camera->orthographicSize);
    const engine::Vector3 p = camera->transform().localPosition();
    SetCameraPosition({std::min(b, -b) - p.x, 0.f - p.y, 0.f});
}

// --- taps, pans, pinch ----------------------------------------------------------------------------------

bool WorldController::Tap(engine::Vector2 pos, int pointerId) {
    if (!Enabled()) return false;
    HogWorld* world = _HogWorld.Get();
    if (!world) return false;
    // A tap the filter refuses (outside a flashlight's light) finds nothing, near or exact.
    if (!TapFilter || TapFilter(pos, pointerId)) {
        // The exact point goes first, so the tolerance search cannot replace a direct hit with a
        // neighbour.
        if (world->PickItemByPosition(pos)) return true;
        if (PickNear(*world, pos, ComfortSettings::TolerancePixels(ComfortSettings::Current().tapTolerance)))
            return true;
    }
    // Reached by a tap the filter refused as well as by one that met nothing.
    world->MissedTap(pos);
    return false;
}

// A tolerance of 0 turns the search off. Picking acts on the level, so the search has to stop at
// the first hit.
bool WorldController::PickNear(HogWorld& world, engine::Vector2 pos, float pixels) {
    if (pixels <= 0.f) return false;
    // Rings of probes, nearest first: three rings of sixteen leave no gap wider than a fifth of the
    // tolerance, so a difference's edge within reach is met.
    constexpr int kRings = 3, kDirections = 16;
    for (int ring = 1; ring <= kRings; ++ring) {
        // A tolerance of 30 pixels gives rings at 10, 20 and 30.
        const float r = pixels * static_cast<float>(ring) / kRings;
        for (int k = 0; k < kDirections; ++k) {
            // Odd rings are turned by half a step, 11.25 of the 22.5 degrees between probes, so
            // their probes fall between the directions of the even ring.
            const float a = 2.f * 3.14159265f *
                            (static_cast<float>(k) + 0.5f * static_cast<float>(ring % 2)) / kDirections;
            if (world.PickItemByPosition({pos.x + r * std::cos(a), pos.y + r * std::sin(a)})) return true;
        }
    }
    return false;
}

int WorldController::GetPointerIndex(int pointerId) const {
    // Used is tested along with the id, so a free slot cannot match through whatever id it holds.
    for (std::size_t i = 0; i < _Pointers.size(); ++i)
        if (_Pointers[i].Used && _Pointers[i].Id == pointerId) return static_cast<int>(i);
    return -1;
}

bool WorldController::IsZoom() const {
    return _Pointers.size() >= 2 && _Pointers[0].Used && _Pointers[1].Used;
}

void WorldController::PerformZoom() {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera || !IsZoom()) return;
    const PointerData& a = _Pointers[0];
    const PointerData& b = _Pointers[1];
    const float dNow = (a.Position - b.Position).Magnitude();
    // Taking each pointer's last movement back off its position gives the finger distance before
    // the step.
    const float dPrev = ((a.Position - a.Delta) - (b.Position - b.Delta)).Magnitude();
    const float s = _OrthographicSizeCurrent;
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Spreading the fingers shrinks the size: from 200 to 300 pixels apart on a screen 1000 high,
    // size 5 becomes 5 - 10 * 100 / 1000 = 4.
    _OrthographicSizeCurrent = ClampSize(s - 2.f * s * (dNow - dPrev) / screenHeight);
    const engine::Vector2 m = (a.Position + b.Position) * 0.5f;
    // The world point between the fingers has to be read before ApplySize, while the old zoom
    // still holds.
    const engine::Vector3 wm = camera->ScreenToWorldPoint(ToVector3(m));
    ApplySize(_OrthographicSizeCurrent);
    const engine::Vector3 sm = camera->WorldToScreenPoint(wm);
    // Drags that point back to the middle of the fingers, so the zoom is centred on them unless an
    // edge stops the camera.
    DragCamera({m.x - sm.x, m.y - sm.y});
}

void WorldController::Drag(const engine::PointerEventData& eventData, bool drag) {
    const int index = GetPointerIndex(eventData.pointerId);
    // A pointer that found no free slot when it went down is ignored for its whole drag.
    if (index < 0) return;
    PointerData& slot = _Pointers[static_cast<std::size_t>(index)];
    // OnPointerUp reads this flag to tell the end of a drag from a tap.
    slot.Drag = drag;
    slot.Position = eventData.position;
    slot.Delta = eventData.delta;
    // With CanDragCamera off neither pinch nor pan moves the camera, yet the slot is still updated
    // and freed. While two pointers are down, only the pinch applies.
    if (HogRules::CanDragCamera) {
        if (IsZoom())
            PerformZoom();
        else if (fingerDragsCamera || eventData.pointerId == engine::Input::kMousePointerId)
            DragCamera(eventData.delta);
    }
    // The pinch step above can move the camera and raise events; the slot is looked up again.
    if (!drag) {
        const int again = GetPointerIndex(eventData.pointerId);
        if (again >= 0) _Pointers[static_cast<std::size_t>(again)].Clear();
    }
}

void WorldController::OnPointerDown(engine::PointerEventData& eventData) {
    if (!_Initialized) return;
    if (GetPointerIndex(eventData.pointerId) >= 0) return;  // already tracked
    for (PointerData& slot : _Pointers) {
        // The first free slot is taken. When none is free the pointer stays untracked, and its
        // release does not tap.
        if (slot.Used) continue;
        slot.Used = true;
        slot.Id = eventData.pointerId;
        slot.Position = eventData.position;
        slot.Delta = eventData.delta;
        return;
    }
}

void WorldController::OnPointerUp(engine::PointerEventData& eventData) {
    if (!_Initialized) return;
    const int index = GetPointerIndex(eventData.pointerId);
    if (index < 0) return;
    if (_Pointers[static_cast<std::size_t>(index)].Drag) return;  // the end-drag that follows frees it
    // With two slots the release's own small movement pans first; a single slot, or a release that
    // did not move, only taps (the camera stays where it is and no placement is announced).
    if (_Pointers.size() >= 2 && !(eventData.delta == engine::Vector2{})) DragCamera(eventData.delta);
    Tap(eventData.position, eventData.pointerId);
    // Tap calls into the level and the filter, so the index found earlier is not relied on
    // afterwards.
    const int again = GetPointerIndex(eventData.pointerId);
    if (again >= 0) _Pointers[static_cast<std::size_t>(again)].Clear();
}

void WorldController::OnBeginDrag(engine::PointerEventData& eventData) {
    if (_Initialized) Drag(eventData, true);
}

void WorldController::OnDrag(engine::PointerEventData& eventData) {
    if (_Initialized) Drag(eventData, true);
}

void WorldController::OnEndDrag(engine::PointerEventData& eventData) {
    if (_Initialized) Drag(eventData, false);
}

void WorldController::OnPointerEnter(engine::PointerEventData& eventData) {
    if (_Initialized && WheelZoomSupported() && eventData.pointerId == engine::Input::kMousePointerId)
        _PointerIn = true;
}

void WorldController::OnPointerExit(engine::PointerEventData& eventData) {
    if (_Initialized && WheelZoomSupported() && eventData.pointerId == engine::Input::kMousePointerId)
        _PointerIn = false;
}

void WorldController::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Releases may not arrive once the app is in the background. A slot left in use would make the
    // next single finger count as a pinch.
    for (PointerData& slot : _Pointers) slot.Clear();
}

// --- mouse wheel ----------------------------------------------------------------------------------------

void WorldController::Update() {
    if (!_Initialized || !WheelZoomSupported()) return;
    if (_KeyboardOwner.Get() == this) KeyboardControls();
    // The wheel needs the mouse over the picture, whereas the keys above work wherever it is.
    if (!HogRules::UseZoom || !_PointerIn) return;
    MouseWheelZoom();
}

void WorldController::KeyboardControls() {
    using engine::Input;
    using engine::KeyCode;
    engine::Camera* camera = CameraWorld.Get();
    if (!camera || !Enabled()) return;
    engine::Vector2 dir;
    if (Input::GetKey(KeyCode::Left)) dir.x -= 1.f;
    if (Input::GetKey(KeyCode::Right)) dir.x += 1.f;
    if (Input::GetKey(KeyCode::Up)) dir.y += 1.f;
    if (Input::GetKey(KeyCode::Down)) dir.y -= 1.f;
    // Opposite keys cancel out. The step is measured in screen heights per second: a kKeyPanSpeed
    // of 0.5 on a screen 1000 high moves 10 pixels in a frame of 0.02 seconds.
    if (!(dir == engine::Vector2{})) {
        // Looking right means dragging the picture left.
        const float step =
            kKeyPanSpeed * static_cast<float>(engine::Screen::height()) * engine::Time::DeltaTime();
        DragCamera({-dir.x * step, -dir.y * step});
    }
    const int notches =
        (Input::GetKeyDown(KeyCode::Plus) ? 1 : 0) - (Input::GetKeyDown(KeyCode::Minus) ? 1 : 0);
    if (notches == 0 || !HogRules::UseZoom || !canZoom) return;
    // A ratio of 1 or less could not zoom in, so 1.15 stands in for it; one press of Plus then
    // takes size 5 to about 4.35.
    const float ratio = wheelZoomRatio > 1.f ? wheelZoomRatio : 1.15f;
    _OrthographicSizeCurrent =
        ClampSize(_OrthographicSizeCurrent / std::pow(ratio, static_cast<float>(notches)));
    ApplySize(_OrthographicSizeCurrent);
    // Keys zoom about the centre of the view, so the position is only clamped to the new bounds.
    SetCameraPosition(camera->transform().localPosition());
}

void WorldController::MouseWheelZoom() {
    engine::Camera* camera = CameraWorld.Get();
    if (!camera) return;
    const float w = engine::Input::GetAxis("Mouse ScrollWheel") * -100.f;
    if (w == 0.f) return;
    // A notch is 0.1 on the axis, so w is -10 per notch up (zooming in).
    const float notches = -w / 10.f;
    const engine::EventSystem* events = engine::EventSystem::current();
    const float t = static_cast<float>(events ? events->pixelDragThreshold : 10);
    const engine::Vector2 mouse = engine::Input::mousePosition();
    const engine::Vector2 fromAnchor{mouse.x - _ZoomMousePos.x, mouse.y - _ZoomMousePos.y};
    // The anchor is kept while the mouse stays within the drag threshold, so small jitters between
    // notches do not shift the point being zoomed on. Squared lengths are compared to avoid a
    // root.
    if (!_ZoomMode || fromAnchor.SqrMagnitude() > t * t) {
        _ZoomMode = true;
        _ZoomMousePos = ToVector3(mouse);
        // Read before the size changes below, as it records what lies under the mouse at the old
        // zoom.
        _WorldZoomPos = camera->ScreenToWorldPoint(_ZoomMousePos);
    }
    if (canZoom) {
        // With a ratio of 1.25 one notch up takes size 5 to 4, and one notch down takes it back to
        // 5. A ratio of 1 or less selects a linear step, which adds w to the size.
        const float next = wheelZoomRatio > 1.f ? _OrthographicSizeCurrent / std::pow(wheelZoomRatio, notches)
                                                : _OrthographicSizeCurrent + w;
        _OrthographicSizeCurrent = ClampSize(next);
        ApplySize(_OrthographicSizeCurrent);
    }
    const engine::Vector3 s = camera->WorldToScreenPoint(_WorldZoomPos);
    // Moves the anchored world point from where the new zoom shows it back under the anchor
    // position, as far as the bounds allow.
    DragCamera({_ZoomMousePos.x - s.x, _ZoomMousePos.y - s.y});
}

}  // namespace game
